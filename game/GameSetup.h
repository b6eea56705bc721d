#pragma once
// Start-up in one place: the game, the scenario runner and the tests configure a runtime here,
// so they all play the same build list from the same content with the same services.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/SceneLoader.h"

namespace sky {

class Runtime;

struct GameOptions {
  // Where scenes/ and templates/ are.
  std::filesystem::path contentDir;
  // Where stored settings live; none keeps them in memory, so nothing is written anywhere.
  std::optional<std::filesystem::path> dataDir;
  bool echoLog = true;
  // Log lines kept in memory; 0 keeps all (the scenario runner reads them). Play can last for
  // hours, so the game keeps only the latest.
  std::size_t logLinesKept = 1000;
  // The same for the record of sounds played (AudioMixer::played).
  std::size_t soundsKept = 1000;
  // The fixed step length; when not given, content/project.json says (0.02 s by default).
  std::optional<double> fixedStep{};
};

// The source tree's content/, built in; --content overrides it.
std::filesystem::path defaultContentDir();

// Index 0 the splash scene, then the menu and the gameplay scene.
const std::vector<std::string>& gameBuildList();

// The scene a command line names: a build-list index ("2") or the name of a scene in the
// content. Nothing, with why, when it names none; the message lists the build list and the
// nearest scene names.
std::optional<std::string> sceneNamed(const std::string& given, const std::filesystem::path& contentDir,
                                      std::string& why);

// The line a played run says when the scene played changes, the same wherever it plays:
// skyguard: now playing "Main_Menu" (frame 181)
std::string nowPlayingLine(Runtime& runtime);

// Store, content source, build list and physics.
void setUpGame(Runtime& runtime, const GameOptions& options);

// The one place the physics backend is chosen.
void installPhysics(Runtime& runtime);

// Every scene and template, and a file for each scene of the build list.
SceneLoader::CheckReport checkContent(Runtime& runtime, const std::filesystem::path& contentDir);

}  // namespace sky
