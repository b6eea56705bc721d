// What a per-frame call costs: N objects, each with one component whose update does a little
// work, beside the same work as N plain structs in one loop and as N virtual calls through
// base pointers, all in one run. Each iteration is one whole frame of 1/60 s.
//
// Ratios printed at the end: frame_calls_<N>_vs_plain and _vs_virtual.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchReport.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

using namespace sky;

constexpr float kDelta = 1.0f / 60.0f;

class Ticker : public Component {
  SKY_COMPONENT(Ticker)
 public:
  float v = 0;
  int hits = 0;
  void update() override {
    v += time().deltaTime();
    if (v > 1) {
      v -= 1;
      ++hits;
    }
  }
};

}  // namespace

SKY_DESCRIBE(Ticker, d) { SKY_FIELD(d, v); }

namespace {

void FrameCalls(benchmark::State& state) {
  Runtime rt;
  rt.log().setEcho(false);
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) rt.scene().createObject("T" + std::to_string(i)).addComponent<Ticker>();
  rt.runFrames(2);  // past the start calls
  for (auto _ : state) rt.frame(kDelta);
}

struct Plain {
  float v = 0;
  int hits = 0;
};

void PlainLoop(benchmark::State& state) {
  std::vector<Plain> items(static_cast<std::size_t>(state.range(0)));
  float dt = kDelta;
  for (auto _ : state) {
    benchmark::DoNotOptimize(dt);
    for (auto& p : items) {
      p.v += dt;
      if (p.v > 1) {
        p.v -= 1;
        ++p.hits;
      }
    }
    benchmark::ClobberMemory();
  }
}

struct Base {
  virtual ~Base() = default;
  virtual void update(float dt) = 0;
};
struct Derived : Base {
  float v = 0;
  int hits = 0;
  void update(float dt) override {
    v += dt;
    if (v > 1) {
      v -= 1;
      ++hits;
    }
  }
};

void VirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Base>> items;
  for (int i = 0; i < state.range(0); ++i) items.push_back(std::make_unique<Derived>());
  float dt = kDelta;
  for (auto _ : state) {
    benchmark::DoNotOptimize(dt);
    for (auto& p : items) p->update(dt);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(FrameCalls)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(VirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

const bool kRatios = [] {
  for (const char* n : {"1000", "10000", "100000"}) {
    sky::bench::ratio(std::string("frame_calls_") + n + "_vs_plain", std::string("FrameCalls/") + n, std::string("PlainLoop/") + n);
    sky::bench::ratio(std::string("frame_calls_") + n + "_vs_virtual", std::string("FrameCalls/") + n,
                      std::string("VirtualLoop/") + n);
  }
  return true;
}();

}  // namespace
