// Timed waits at scale: 10,000 sequences on one component, each waiting once.
//   SpawnWaits          starting the 10,000 (each runs to its first wait)
//   FrameWhileResuming  a frame while waits of 0-2 s game time resume (~83 a frame at 1/60 s)
//   FrameWithFarWaits   a frame with 10,000 waits pending that are far off
//   WallUntilLastResumes  from the start of the 10,000 to the frame the last one resumes
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/support/BenchReport.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"

namespace {

using namespace sky;

constexpr int kWaits = 10000;
constexpr double kFrame = 1.0 / 60.0;

class Waiter : public Component {
  SKY_COMPONENT(Waiter)
 public:
  int resumed = 0;
  TimedSequence waitOnce(double seconds) {
    co_await wait(seconds);
    ++resumed;
  }
  // Spread evenly over [earliest, earliest + spread), in a scrambled order.
  void spawn(double spread, double earliest = 0.0) {
    for (int i = 0; i < kWaits; ++i) waitOnce(earliest + spread * static_cast<double>((i * 7919) % kWaits) / kWaits);
  }
};

}  // namespace

SKY_DESCRIBE(Waiter, d) { (void)d; }

namespace {

struct Setup {
  Setup() {
    rt.log().setEcho(false);
    waiter = &rt.scene().createObject("W").addComponent<Waiter>();
    rt.runFrames(2);
  }
  Runtime rt;
  Waiter* waiter;
};

void SpawnWaits(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      Setup s;
      state.ResumeTiming();
      s.waiter->spawn(2.0);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}

void FrameWhileResuming(benchmark::State& state) {
  Setup s;
  std::int64_t frames = 0;
  for (auto _ : state) {
    // A fresh 10,000 whenever the last batch is done (untimed), then one frame.
    if (s.waiter->runningSequences() == 0) {
      state.PauseTiming();
      s.waiter->spawn(2.0);
      state.ResumeTiming();
    }
    s.rt.frame(kFrame);
    ++frames;
  }
  state.counters["resumed_per_frame"] = static_cast<double>(s.waiter->resumed) / static_cast<double>(frames);
}

void FrameWithFarWaits(benchmark::State& state) {
  Setup s;
  s.waiter->spawn(1.0, 1e6);
  for (auto _ : state) s.rt.frame(kFrame);
}

void WallUntilLastResumes(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      Setup s;
      state.ResumeTiming();
      s.waiter->spawn(2.0);
      while (s.waiter->runningSequences() > 0) s.rt.frame(kFrame);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}

BENCHMARK(SpawnWaits)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWhileResuming)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithFarWaits)->Unit(benchmark::kMicrosecond);
BENCHMARK(WallUntilLastResumes)->Unit(benchmark::kMillisecond);

}  // namespace
