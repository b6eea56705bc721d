#pragma once
// Runs scenario files against the real game, headless (or drawn offscreen when asked, for
// screenshots): each file in a fresh runtime set up
// like the game (GameSetup), with class-wide state as at application start. Every step is
// checked before the first one runs (commands, counts of words, numbers, handler names and
// argument kinds), so a typo never costs a run. A failed expectation is reported with the
// file, the line, what was expected and what was found, and the run goes on; a step that
// cannot be carried out (no object at a path, a button that takes no input) stops the file.
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/platform/Window.h"
#include "game/GameSetup.h"

namespace sky {

class Button;
class Component;
class InputRouter;
class Player;
class RunRecorder;
class Runtime;
class SceneObject;
class Scenario;
struct ScenarioStep;

class ScenarioRunner {
 public:
  struct Settings {
    GameOptions game;
    double frameTime = 1.0 / 60.0;
    // Loaded before the first step, when given.
    std::optional<std::string> startScene;
    // Draw each file's run (offscreen), so `screenshot` works; headless otherwise.
    bool draw = false;
    WindowSettings window;
    // A file without expectations checks nothing, so it fails unless this allows it.
    bool allowNoExpectations = false;
    // Asked after every frame; true stops the file there (Ctrl-C).
    std::function<bool()> stopRequested;
    // Record the run into this file (one file's run), with the command line it was run with.
    std::filesystem::path record;
    std::vector<std::string> commandLine;
  };

  ScenarioRunner(Settings settings, std::ostream& out) : settings_(std::move(settings)), out_(out) {}

  // True when the file was read and every expectation in it held.
  bool run(const std::filesystem::path& file);

  // Every command and expectation with what it does, as a Markdown table (docs/CONTENT.md
  // shows it, and a test keeps the two the same).
  static std::string reference();

  // Carries out one step a recording kept (a command that is not input, its words) in a run
  // that is not a scenario's: a replay. RecordingError when it cannot be carried out.
  void replayStep(Runtime& runtime, InputRouter& input, const std::vector<std::string>& words);

  // Whether a recording keeps the command as a step: what is neither input through the router
  // (tap, touch, key: recorded as events) nor frames (their times are recorded), nor a look.
  static bool recordedAsStep(const std::string& command);

 private:
  struct Stop {
    std::string why;
  };

  struct Args;
  struct Command;
  static const std::vector<Command>& table();
  static std::string names(bool expectations);
  const Command* commandOf(const ScenarioStep& step, std::string& why) const;
  void execute(const ScenarioStep& step);
  void frames(int count);
  void sawLoad();

  SceneObject& objectAt(const std::string& path) const;
  template <class T>
  T& componentOn(const std::string& path, const char* what) const;

  Component& componentOf(const std::string& path, const std::string& type) const;
  void buttonAction(const std::string& path, void (Button::*action)());
  glm::vec2 screenPoint(const std::string& x, const std::string& y) const;
  void expectLog(const ScenarioStep& step, const std::string& text, bool wanted);
  void expectSound(const ScenarioStep& step, const std::string& clip, bool wanted);
  void expectNumber(const ScenarioStep& step, const char* what, double got, const std::string& want);

  void failed(const ScenarioStep& step, const std::string& expected, const std::string& found);

  Settings settings_;
  std::ostream& out_;
  // For one file:
  const Scenario* scenario_ = nullptr;
  Runtime* rt_ = nullptr;
  Player* player_ = nullptr;     // when drawing
  InputRouter* input_ = nullptr;
  RunRecorder* recorder_ = nullptr;
  const ScenarioStep* step_ = nullptr;
  std::size_t logMark_ = 0;
  std::size_t soundMark_ = 0;
  const ScenarioStep* pendingLoad_ = nullptr;
  int expectations_ = 0;
  int failures_ = 0;
};

}  // namespace sky
