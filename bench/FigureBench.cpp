// What people cost to gather: a street of 20 figures (the most a level shows at once), every
// build, half of them moved by an animator (walking, a fight's wind-up, a kick), gathered into
// the frame's draw list: their clips sampled and cross-faded, bones posed, palettes made.
//   FirstFigureMeshes  building every build's and suit's mesh, as the first drawn frame does
//   GatherFigures/20   one frame's gathering of the 20
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/BenchReport.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/render/FigureMesh.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Look.h"

namespace {

using namespace sky;

void FirstFigureMeshes(benchmark::State& state) {
  std::size_t vertices = 0;
  for (auto _ : state) {
    vertices = 0;
    for (std::size_t i = 0; i < kFigureMeshes; ++i) vertices += figureMesh(i).vertices.size();
  }
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(FirstFigureMeshes)->Unit(benchmark::kMillisecond)->Iterations(1);


void GatherFigures(benchmark::State& state) {
  Runtime rt;
  rt.log().setEcho(false);
  const char* builds[] = {"person", "girl", "thug", "goon", "robber", "boss", "hero"};
  const char* moves[] = {"waik", "run", "windUp", "kick", "IdleFly"};
  for (int i = 0; i < state.range(0); ++i) {
    auto& o = rt.scene().createObject("Person" + std::to_string(i));
    o.transform().setLocalPosition({static_cast<float>(i % 5) * 2.0f, 0.95f, static_cast<float>(i / 5) * 2.0f});
    auto& look = o.addComponent<Look>();
    look.primitive = "figure";
    look.build = builds[i % 7];
    look.suit = i % kHeroSuits;
    if (i % 2 == 0) o.addComponent<Animator>().setBool(moves[(i / 2) % 5], true);
  }
  DrawList list;
  double t = 0.0;
  for (auto _ : state) {
    gatherScene(rt.scene(), t, list);
    t += 1.0 / 60.0;
    benchmark::DoNotOptimize(list.figures.data());
  }
  state.counters["figures"] = static_cast<double>(list.figures.size());
}
BENCHMARK(GatherFigures)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
