// What a stored-settings write per frame does to the frame: ten seconds of the Gameplay scene
// at 60 frames a second (600 frames, run back to back), each frame followed by a write of a
// key, as a component that saves every frame does. Counters: the frame time, write included,
// at the median and the 99th percentile, and the slowest, in microseconds. Cases: no write; the same value each
// frame (skipped by the store); a new value each frame (a commit with a sync to disk each).
// Run on the disk the game will use.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/Runtime.h"
#include "engine/physics/bullet/BulletPhysics.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/StoredSettings.h"

namespace {

namespace fs = std::filesystem;

enum class Writes { none, sameValue, newValue };

void FramesWithAWriteEach(benchmark::State& state) {
  const auto writes = static_cast<Writes>(state.range(0));
  const fs::path dir = fs::temp_directory_path() / ("skyguard-frame-bench-" + std::to_string(getpid()));
  fs::remove_all(dir);
  std::vector<double> frameUs;
  {
    sky::Runtime rt;
    rt.log().setEcho(false);
    rt.setStore(sky::StoredSettings::open(dir, rt.log()));
    rt.scenes().setSource(sky::SceneLoader::create(SKY_CONTENT_DIR)->source());
    rt.setPhysics(sky::makeBulletPhysics(rt));
    if (!rt.loadNow("Gameplay")) {
      state.SkipWithError("the Gameplay scene did not load");
      return;
    }
    constexpr int kFrames = 600;
    std::int32_t value = 0;
    for (auto _ : state) {
      for (int frame = 0; frame < kFrames; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        rt.frame(1.0 / 60.0);
        if (writes == Writes::sameValue) rt.store().setInt("Secore", 300);
        if (writes == Writes::newValue) rt.store().setInt("Secore", ++value);
        frameUs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
      }
    }
  }
  fs::remove_all(dir);
  std::sort(frameUs.begin(), frameUs.end());
  const auto at = [&](double fraction) { return frameUs[static_cast<std::size_t>(fraction * static_cast<double>(frameUs.size() - 1))]; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = frameUs.back();
}
BENCHMARK(FramesWithAWriteEach)
    ->ArgName("writes")
    ->Arg(static_cast<int>(Writes::none))
    ->Arg(static_cast<int>(Writes::sameValue))
    ->Arg(static_cast<int>(Writes::newValue))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
