// A frame of the real "Gameplay" scene, set up as the game sets it up (content, physics), for
// each level the stored settings can name, started as a player starts it (cut-scene skipped,
// briefing closed) so the level is in play. Allocations are counted per frame after a warm-up,
// so anything the steady state allocates shows.
#include <benchmark/benchmark.h>

#include "bench/support/BenchReport.h"
#include "engine/core/ClassWide.h"
#include "engine/core/Runtime.h"
#include "engine/store/StoredSettings.h"
#include "game/GameSetup.h"
#include "game/LevelBench.h"

namespace {

using namespace sky;

void GameplayFrame(benchmark::State& state) {
  resetClassWideState();
  Runtime rt;
  GameOptions options;
  options.contentDir = defaultContentDir();
  options.echoLog = false;
  setUpGame(rt, options);
  if (!startLevelAsPlayer(rt, static_cast<int>(state.range(0)))) {
    state.SkipWithError("the Gameplay scene did not load");
    return;
  }
  rt.runFrames(120);  // two seconds into play: past the start calls and the first waits
  if (!levelInPlay(rt)) {
    state.SkipWithError("the level is not in play (no hero or HUD)");
    return;
  }
  const long long before = sky::bench::allocationCount();
  for (auto _ : state) rt.frame(1.0 / 60.0);
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(sky::bench::allocationCount() - before),
                                                          benchmark::Counter::kAvgIterations);
}

BENCHMARK(GameplayFrame)->DenseRange(1, 10)->ArgName("level")->Unit(benchmark::kMicrosecond);

}  // namespace
