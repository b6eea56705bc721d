#pragma once
// Runs scenario files against the real game, headless (or drawn offscreen when asked, for
// screenshots): each file in a fresh runtime set up
// like the game (GameSetup), with class-wide state as at application start. Every step is
// checked before the first one runs (commands, counts of words, numbers, handler names and
// argument kinds), so a typo never costs a run. A failed expectation is reported with the
// file, the line, what was expected and what was found, and the run goes on; a step that
// cannot be carried out (no object at a path, a button that takes no input) stops the file.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "engine/platform/Window.h"
#include "game/GameSetup.h"

namespace sky {

class InputRouter;
class Player;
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
  };

  ScenarioRunner(Settings settings, std::ostream& out) : settings_(std::move(settings)), out_(out) {}

  // True when the file was read and every expectation in it held.
  bool run(const std::filesystem::path& file);

 private:
  struct Stop {
    std::string why;
  };

  std::optional<std::string> check(const ScenarioStep& step) const;
  void execute(const ScenarioStep& step);
  void expect(const ScenarioStep& step);
  void frames(int count);
  void sawLoad();

  SceneObject& objectAt(const std::string& path) const;
  template <class T>
  T& componentOn(const std::string& path, const char* what) const;

  void failed(const ScenarioStep& step, const std::string& expected, const std::string& found);

  Settings settings_;
  std::ostream& out_;
  // For one file:
  const Scenario* scenario_ = nullptr;
  Runtime* rt_ = nullptr;
  Player* player_ = nullptr;     // when drawing
  InputRouter* input_ = nullptr;
  const ScenarioStep* step_ = nullptr;
  std::size_t logMark_ = 0;
  std::size_t soundMark_ = 0;
  const ScenarioStep* pendingLoad_ = nullptr;
  int expectations_ = 0;
  int failures_ = 0;
};

}  // namespace sky
