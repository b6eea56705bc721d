// A big template: a root with 5,000 children, each with a component with two fields.
//   TemplateInstantiate/code   a template built in code, instantiated in the live scene
//   TemplateInstantiate/file   the same tree from a template file
//   TemplateFileRead           reading and checking that template file (the first time it is named)
//   TemplateDestroy            destroying an instance (to the end of the frame)
//   SceneFileLoad              the same tree as a scene file, loaded (and unloaded, untimed)
//   SceneFileUnload            loading an empty scene over it
// Ratio printed at the end: template_file_vs_code.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/BenchReport.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace {

using namespace sky;

constexpr int kChildren = 5000;

class Marker : public Component {
  SKY_COMPONENT(Marker)
 public:
  float weight = 0;
  std::string label;
};

}  // namespace

SKY_DESCRIBE(Marker, d) {
  SKY_FIELD(d, weight);
  SKY_FIELD(d, label);
}

namespace {

std::string childName(int i) { return "C" + std::to_string(i); }

// The content folder, written once per run.
const std::filesystem::path& contentDir() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("sky-template-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d / "scenes");
    std::filesystem::create_directories(d / "templates");
    std::string children;
    for (int i = 0; i < kChildren; ++i)
      children += std::string(i ? "," : "") + "{\"name\": \"" + childName(i) +
                  "\", \"components\": [{\"type\": \"Marker\", \"fields\": {\"weight\": 1.5, \"label\": \"x\"}}]}";
    const std::string root = "{\"name\": \"Big\", \"children\": [" + children + "]}";
    std::ofstream(d / "templates" / "Big.json") << "{\"object\": " << root << "}";
    std::ofstream(d / "scenes" / "Big.json") << "{\"objects\": [" << root << "]}";
    std::ofstream(d / "scenes" / "Empty.json") << "{\"objects\": []}";
    return d;
  }();
  return dir;
}

struct Setup {
  Setup() {
    rt.log().setEcho(false);
    loader = SceneLoader::create(contentDir());
    rt.scenes().setSource(loader->source());
    rt.loadNow("Empty");
  }
  Runtime rt;
  std::shared_ptr<SceneLoader> loader;
};

TemplateRef codeTemplate() {
  return std::make_shared<Template>("Big", [](Scene& s) {
    auto root = s.createDetached("Big");
    for (int i = 0; i < kChildren; ++i) {
      auto& m = root->createChild(childName(i)).addComponent<Marker>();
      m.weight = 1.5f;
      m.label = "x";
    }
    return root;
  });
}

void TemplateInstantiate(benchmark::State& state) {
  Setup s;
  TemplateRef t;
  if (state.range(0) == 0) {
    t = codeTemplate();
  } else {
    std::vector<ContentFault> faults;
    t = s.loader->findTemplate("Big", s.rt.scene(), faults);
    if (!t) {
      state.SkipWithError("the template file has faults");
      return;
    }
  }
  for (auto _ : state) {
    SceneObject& made = s.rt.scene().instantiate(*t, {0, 0, 0}, {1, 0, 0, 0});
    state.PauseTiming();
    s.rt.scene().destroy(made);
    s.rt.frame();
    state.ResumeTiming();
  }
}

void TemplateFileRead(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    // A fresh loader reads the file again: templates are read once per loader.
    state.PauseTiming();
    auto loader = SceneLoader::create(contentDir());
    std::vector<ContentFault> faults;
    state.ResumeTiming();
    if (!loader->findTemplate("Big", s.rt.scene(), faults)) {
      state.SkipWithError("the template file has faults");
      return;
    }
    state.PauseTiming();
    loader.reset();
    s.rt.frame();
    state.ResumeTiming();
  }
}

void TemplateDestroy(benchmark::State& state) {
  Setup s;
  const TemplateRef t = codeTemplate();
  for (auto _ : state) {
    state.PauseTiming();
    SceneObject& made = s.rt.scene().instantiate(*t, {0, 0, 0}, {1, 0, 0, 0});
    state.ResumeTiming();
    s.rt.scene().destroy(made);
    s.rt.frame();  // destruction is carried out at the frame's end
  }
}

void SceneFileLoad(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    if (!s.rt.loadNow("Big").loaded()) {
      state.SkipWithError("the scene file did not load");
      return;
    }
    state.PauseTiming();
    s.rt.loadNow("Empty");
    state.ResumeTiming();
  }
}

void SceneFileUnload(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    state.PauseTiming();
    s.rt.loadNow("Big");
    state.ResumeTiming();
    s.rt.loadNow("Empty");
  }
}

BENCHMARK(TemplateInstantiate)->Arg(0)->Arg(1)->ArgName("file")->Unit(benchmark::kMillisecond);
BENCHMARK(TemplateFileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(TemplateDestroy)->Unit(benchmark::kMillisecond);
BENCHMARK(SceneFileLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(SceneFileUnload)->Unit(benchmark::kMillisecond);

const bool kRatios = [] {
  sky::bench::ratio("template_file_vs_code", "TemplateInstantiate/file:1", "TemplateInstantiate/file:0");
  return true;
}();

}  // namespace
