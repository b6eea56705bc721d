#include "game/GameSetup.h"

#include "engine/core/Runtime.h"
#include "engine/physics/bullet/BulletPhysics.h"
#include "engine/store/StoredSettings.h"

namespace sky {

std::filesystem::path defaultContentDir() { return SKY_CONTENT_DIR; }

const std::vector<std::string>& gameBuildList() {
  static const std::vector<std::string> list{"Splash", "Main_Menu", "Gameplay"};
  return list;
}

void setUpGame(Runtime& runtime, const GameOptions& options) {
  runtime.log().setEcho(options.echoLog);
  runtime.log().setCaptureLimit(options.logLinesKept);
  if (options.dataDir) runtime.setStore(StoredSettings::open(*options.dataDir, runtime.log()));
  runtime.scenes().setBuildList(gameBuildList());
  runtime.scenes().setSource(SceneLoader::create(options.contentDir)->source());
  installPhysics(runtime);
}

void installPhysics(Runtime& runtime) {
  // Before the first scene loads, so every collider is in the world from the start. Scenario
  // contacts go into the same contact queue the world reports into.
  runtime.setPhysics(makeBulletPhysics(runtime));
}

SceneLoader::CheckReport checkContent(Runtime& runtime, const std::filesystem::path& contentDir) {
  auto loader = SceneLoader::create(contentDir);
  auto report = loader->checkAll(runtime);
  std::error_code ec;
  for (const auto& name : gameBuildList()) {
    const auto file = loader->sceneFile(name);
    if (!std::filesystem::is_regular_file(file, ec))
      report.faults.push_back({file.string(), "", "the build list plays \"" + name + "\", but there is no such file"});
  }
  return report;
}

}  // namespace sky
