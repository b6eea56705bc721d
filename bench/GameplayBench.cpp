// A frame of the real "Gameplay" scene, set up as the game sets it up (content, physics), for
// each level the stored settings can name, started as a player starts it (cut-scene skipped,
// briefing closed) so the level is in play. Allocations are counted per frame after a warm-up,
// so anything the steady state allocates shows.
#include <benchmark/benchmark.h>

#include "bench/support/BenchReport.h"
#include "engine/core/ClassWide.h"
#include "engine/runtime/Runtime.h"
#include "game/GameSetup.h"
#include "game/LevelBench.h"

namespace {

using namespace sky;

void GameplayFrame(benchmark::State& state) {
  resetClassWideState();
  Runtime rt;
  setUpBenchGame(rt);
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
  if (!levelInPlay(rt)) {
    state.SkipWithError("the level left play during the timed frames");
    return;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(sky::bench::allocationCount() - before),
                                                          benchmark::Counter::kAvgIterations);
}

// A fixed stretch of play, 8 s of game time. Left to pick its own count, the bench ran levels
// for many minutes of game time, and so timed the frozen failure panel as often as play; with
// no one at the controls the fights and chases are lost after 11 s or more.
BENCHMARK(GameplayFrame)->DenseRange(1, 10)->ArgName("level")->Iterations(480)->Unit(benchmark::kMicrosecond);

}  // namespace
