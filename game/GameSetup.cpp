/*
 * Configures a runtime for play, turns a scene argument into a scene name, and checks content
 * before it is played. The build list is shared by all three: setUpGame() hands it to the runtime,
 * sceneNamed() resolves indexes against it, and checkContent() demands a file for each name in it.
 * Problems come back as text or as fault entries, so the caller decides whether to stop.
 */
#include "game/GameSetup.h"

#include <algorithm>
#include <cctype>

#include "engine/audio/AudioMixer.h"
#include "engine/core/NearestNames.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/bullet/BulletPhysics.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/store/StoredSettings.h"

namespace sky {

std::filesystem::path defaultContentDir() { return SKY_CONTENT_DIR; }

// The position in this list is the index a user can give. The list is built on the first call and
// lives until the program ends, so references to it stay valid.
const std::vector<std::string>& gameBuildList() {
  static const std::vector<std::string> list{"Splash", "Main_Menu", "Gameplay"};
  return list;
}

std::optional<std::string> sceneNamed(const std::string& given, const std::filesystem::path& contentDir,
                                      std::string& why) {
  const auto& list = gameBuildList();
  std::string listed;
  for (std::size_t i = 0; i < list.size(); ++i) listed += (i ? ", " : "") + std::to_string(i) + " " + list[i];
  const std::string buildList = "the build list: " + listed;
  if (given.empty()) {
    why = "the scene is a name or a build-list index, not empty (" + buildList + ")";
    return std::nullopt;
  }
  // All digits always means an index, so a scene file whose name is only digits cannot be reached
  // by name. An index that is in range is returned without looking for its file.
  if (std::all_of(given.begin(), given.end(), [](unsigned char c) { return std::isdigit(c); })) {
    // The length test keeps std::stoul from overflowing on long input. Four digits or more become
    // list.size(), which the next test refuses: "2" gives Gameplay, "0002" is turned down.
    const auto index = given.size() < 4 ? std::stoul(given) : list.size();
    if (index < list.size()) return list[index];
    why = "no scene at build-list index " + given + " (" + buildList + ")";
    return std::nullopt;
  }
  const auto file = SceneLoader::create(contentDir)->sceneFile(given);
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) return given;
  // Candidates for the nearest-name hint: the build list first, then the .json files in scenes/
  // not already in it. If that folder cannot be opened the loop has nothing to visit and the build
  // list alone remains.
  std::vector<std::string> names = list;
  for (const auto& entry : std::filesystem::directory_iterator(contentDir / "scenes", ec))
    if (entry.path().extension() == ".json" &&
        std::find(names.begin(), names.end(), entry.path().stem().string()) == names.end())
      names.push_back(entry.path().stem().string());
  why = "no scene \"" + given + "\"" + didYouMean(given, names) + "; " + buildList + "; scenes are the files in " +
        (contentDir / "scenes").string();
  return std::nullopt;
}

std::string nowPlayingLine(Runtime& runtime) {
  return "skyguard: now playing \"" + runtime.scene().name() + "\" (frame " + std::to_string(runtime.frameCount()) + ")";
}

void setUpGame(Runtime& runtime, const GameOptions& options) {
  // The log is set up first because opening the store and reporting project faults below both use
  // it.
  runtime.log().setEcho(options.echoLog);
  runtime.log().setNoteMark("skyguard: ");
  runtime.log().setCaptureLimit(options.logLinesKept);
  runtime.audio().setPlayedLimit(options.soundsKept);
  if (options.dataDir) runtime.setStore(StoredSettings::open(*options.dataDir, runtime.log()));
  runtime.scenes().setBuildList(gameBuildList());
  runtime.scenes().setSource(SceneLoader::create(options.contentDir)->source());
  std::vector<ContentFault> faults;
  const ProjectSettings project = ProjectSettings::read(options.contentDir, faults);
  // Faults in the project settings are only noted; setup carries on with the settings that read()
  // returned.
  for (const auto& f : faults) runtime.log().note("error: " + f.text());
  // A step given in the options wins over the project's.
  runtime.time().setFixedStep(options.fixedStep.value_or(project.fixedStep));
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
  // Called only for the faults it adds to the report; the settings themselves are dropped.
  ProjectSettings::read(contentDir, report.faults);
  std::error_code ec;
  for (const auto& name : gameBuildList()) {
    const auto file = loader->sceneFile(name);
    if (!std::filesystem::is_regular_file(file, ec))
      report.faults.push_back({file.string(), "", "the build list plays \"" + name + "\", but there is no such file"});
  }
  return report;
}

}  // namespace sky
