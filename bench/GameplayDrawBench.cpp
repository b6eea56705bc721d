// What one frame of a level costs the CPU at 1280 x 720, drawn offscreen (Mesa's software
// driver here, so "driver" is the rasterising itself; on a GPU it is mostly waiting). The
// benchmark's time is the frame's CPU cost: the CPU time of the game's thread through logic,
// gathering and submission (medians of the runs when repeated), which a busy machine does not
// inflate as it does the clock; the driver's rasterising threads are not in it. Beside it, by
// the clock:
//   logic_ms     the runtime's frame: input, fixed steps with physics, per-frame calls, sequences
//   gather_ms    walking the scene into draw lists and the UI batch
//   submit_ms    issuing the GL calls
//   driver_ms    until the driver has finished them (glFinish)
//   draw_calls, instances   per frame
//   allocs_per_frame        heap allocations a frame (logic and drawing), after a warm-up
// The level is started as a player starts it: cut-scene skipped, briefing closed once it offers OK.
// LevelDrawnFrame plays each level; GameplayDrawnFrame plays level 2 with its argument's count
// of cities: the level's own and copies of it 1.5 km away, out of view, so the ratio
// drawn_frame_4_cities_vs_1 shows whether drawing costs what is in view or what exists.
// LevelBareFrame plays each level too, drawing every frame by the renderer and then, by raw GL
// calls with the renderer's shaders, the frame the renderer drew first (bench/support/BareFrame.h):
// its time is the bare draw's CPU, renderer_ms the renderer's (gathering and submission) in the
// same frames, renderer_vs_bare what the renderer costs over a program that only draws; the
// drawn_frame_vs_bare_level_N ratios set the whole drawn frame (logic too) beside the bare one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "bench/support/BareFrame.h"
#include "bench/support/BenchReport.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "engine/render/gles/Renderer.h"
#include "game/GameSetup.h"
#include "game/LevelBench.h"
#include "game/Player.h"
#include "mission/Level_Manager.h"

namespace {

using namespace sky;
using Clock = std::chrono::steady_clock;

double ms(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double, std::milli>(to - from).count(); }

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The level started as a player starts it, in play, with `cities` - 1 copies of its city; none
// (the state told why) when it cannot be.
std::unique_ptr<Player> playing(benchmark::State& state, Runtime& rt, int level, std::int64_t cities) {
  // SKYGUARD_CONTENT=DIR times other content with this program: a content change's before and after.
  GameOptions options;
  if (const char* dir = std::getenv("SKYGUARD_CONTENT"); dir != nullptr && *dir != '\0') options.contentDir = dir;
  setUpBenchGame(rt, options);
  Player::Settings settings;
  settings.window.width = 1280;
  settings.window.height = 720;
  settings.window.offscreen = true;
  settings.sound = false;
  auto player = std::make_unique<Player>(rt, settings);
  if (!startLevelAsPlayer(rt, level)) {
    state.SkipWithError("Gameplay does not load");
    return nullptr;
  }
  rt.runFrames(30);
  if (!levelInPlay(rt)) {
    state.SkipWithError("the level is not in play (no hero or HUD)");
    return nullptr;
  }
  const Level_Manager* manager = Level_Manager::instance.get().get();
  if (cities > 1 && (manager == nullptr || !manager->Envirnmnet)) {
    state.SkipWithError("no level manager with its city template");
    return nullptr;
  }
  const glm::vec3 elsewhere[] = {{1500, 0, 0}, {-1500, 0, 0}, {0, 0, 1500}};
  for (std::int64_t i = 1; i < cities; ++i)
    rt.scene().instantiate(*manager->Envirnmnet, elsewhere[i - 1], glm::quat(1, 0, 0, 0));
  rt.runFrames(2);  // the copies start
  return player;
}

void drawnFrames(benchmark::State& state, int level, std::int64_t cities) {
  Runtime rt;
  const std::unique_ptr<Player> playingLevel = playing(state, rt, level, cities);
  if (!playingLevel) return;
  Player& player = *playingLevel;

  player.draw();  // the first drawn frame builds what the renderer keeps
  const long long allocationsBefore = sky::bench::allocationCount();
  double logic = 0, gather = 0, submit = 0, driver = 0;
  int calls = 0;
  std::size_t instances = 0;
  for (auto _ : state) {
    const double cpu0 = threadCpuSeconds();
    const auto t0 = Clock::now();
    rt.frame(1.0 / 60.0);
    const auto t1 = Clock::now();
    player.draw();
    const double cpu1 = threadCpuSeconds();
    player.renderer().finish();
    const auto t2 = Clock::now();
    const FrameStats& f = player.renderer().stats();
    logic += ms(t0, t1);
    gather += f.gatherSeconds * 1000.0;
    submit += f.submitSeconds * 1000.0;
    driver += ms(t1, t2) - (f.gatherSeconds + f.submitSeconds) * 1000.0;
    state.SetIterationTime(cpu1 - cpu0);
    calls = f.drawCalls;
    instances = f.instances;
  }
  if (!levelInPlay(rt)) {
    state.SkipWithError("the level left play during the timed frames");
    return;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["logic_ms"] = logic / n;
  state.counters["gather_ms"] = gather / n;
  state.counters["submit_ms"] = submit / n;
  state.counters["driver_ms"] = driver / n;
  state.counters["draw_calls"] = calls;
  // operator new across the program (the GL driver's malloc calls are not counted).
  state.counters["allocs_per_frame"] = static_cast<double>(sky::bench::allocationCount() - allocationsBefore) / n;
  state.counters["instances"] = static_cast<double>(instances);
}
// Each frame of play drawn twice: by the renderer (its gathering and submission, by the game
// thread's CPU time: renderer_ms) and by the bare draw of one frame the renderer drew as the
// timing began (the benchmark's time), so a busy machine slows both alike.
void bareFrames(benchmark::State& state, int level) {
  Runtime rt;
  const std::unique_ptr<Player> playingLevel = playing(state, rt, level, 1);
  if (!playingLevel) return;
  Player& player = *playingLevel;
  Renderer& renderer = player.renderer();
  player.draw();
  const BareFrame frame = BareFrame::capture(renderer);
  const FrameStats drawn = renderer.stats();
  BareDrawer bare;
  // The bare draw of what the renderer drew: the same calls, the same instances.
  const BareCounts counts = bare.draw(frame);
  if (counts.drawCalls != drawn.drawCalls || counts.instances != drawn.instances) {
    state.SkipWithError("the bare frame draws other calls or instances than the renderer's");
    return;
  }
  double rendererSeconds = 0, bareSeconds = 0;
  for (auto _ : state) {
    rt.frame(1.0 / 60.0);
    const double cpu0 = threadCpuSeconds();
    player.draw();
    const double cpu1 = threadCpuSeconds();
    renderer.finish();
    const double cpu2 = threadCpuSeconds();
    bare.draw(frame);
    const double cpu3 = threadCpuSeconds();
    renderer.finish();
    rendererSeconds += cpu1 - cpu0;
    bareSeconds += cpu3 - cpu2;
    state.SetIterationTime(cpu3 - cpu2);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["renderer_ms"] = rendererSeconds * 1000.0 / n;
  state.counters["renderer_vs_bare"] = bareSeconds > 0 ? rendererSeconds / bareSeconds : 0.0;
  state.counters["draw_calls"] = counts.drawCalls;
  state.counters["instances"] = static_cast<double>(counts.instances);
}

// A fixed count of frames (8 s of play for the cities' comparison, 3 s for each level): left to
// pick its own count, the bench could run past a level's time limit into the frozen failure panel.
void GameplayDrawnFrame(benchmark::State& state) { drawnFrames(state, 2, state.range(0)); }
void LevelDrawnFrame(benchmark::State& state) { drawnFrames(state, static_cast<int>(state.range(0)), 1); }
void LevelBareFrame(benchmark::State& state) { bareFrames(state, static_cast<int>(state.range(0))); }

BENCHMARK(GameplayDrawnFrame)->Arg(1)->Arg(4)->ArgName("cities")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(480);
BENCHMARK(LevelDrawnFrame)
    ->DenseRange(1, 10)
    ->ArgName("level")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(180);
BENCHMARK(LevelBareFrame)
    ->DenseRange(1, 10)
    ->ArgName("level")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(180);

const bool kRatios = [] {
  sky::bench::ratio("drawn_frame_4_cities_vs_1", "GameplayDrawnFrame/cities:4/manual_time",
                    "GameplayDrawnFrame/cities:1/manual_time");
  // The whole drawn frame (logic too) against the bare draw of the level's frame.
  for (int level = 1; level <= 10; ++level) {
    const std::string arg = "/level:" + std::to_string(level) + "/manual_time";
    sky::bench::ratio("drawn_frame_vs_bare_level_" + std::to_string(level), "LevelDrawnFrame" + arg,
                      "LevelBareFrame" + arg);
  }
  return true;
}();

}  // namespace
