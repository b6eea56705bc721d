#include "game/CommandLine.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/core/Runtime.h"
#include "engine/platform/PlatformServices.h"
#include "engine/store/StoredSettings.h"
#include "game/GameSetup.h"
#include "game/Player.h"
#include "game/ScenarioRunner.h"

namespace sky {

namespace {

struct Options {
  bool headless = false;
  std::string scene;
  int frames = -1;
  double seconds = -1.0;
  double frameTime = Runtime::kDefaultFrameTime;
  std::string dataDir;
  std::string contentDir;
  std::vector<std::string> scenarios;
  bool checkContent = false;
  int windowWidth = 1280;
  int windowHeight = 720;
  std::string screenshot;
  double at = 0.0;
};

// "1280x720" into its two numbers.
bool parseWindowSize(const std::string& text, int& w, int& h) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  char* end = nullptr;
  const long width = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + x) return false;
  const long height = std::strtol(text.c_str() + x + 1, &end, 10);
  if (*end != '\0' || end == text.c_str() + x + 1) return false;
  if (width < 64 || height < 64 || width > 16384 || height > 16384) return false;
  w = static_cast<int>(width), h = static_cast<int>(height);
  return true;
}

// CLI11's own range check prints the full range of a double; this says it plainly.
CLI::Validator notBelow(double lowest, bool inclusive, const char* what) {
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || *end != '\0') return {};  // the conversion reports it
        if (inclusive ? v >= lowest : v > lowest) return {};
        return std::string("must be ") + what + ", got " + text;
      },
      what);
}

std::string counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

int check(const Options& o, std::ostream& out, std::ostream& err) {
  Runtime runtime;
  runtime.log().setEcho(false);
  const auto report = checkContent(runtime, o.contentDir);
  if (report.faults.empty()) {
    out << "content " << o.contentDir << ": " << counted(static_cast<std::size_t>(report.scenes), "scene", "scenes")
        << " and " << counted(static_cast<std::size_t>(report.templates), "template", "templates") << ", no faults\n";
    return 0;
  }
  for (const auto& f : report.faults) err << f.text() << "\n";
  err << "content " << o.contentDir << ": " << counted(report.faults.size(), "fault", "faults") << " in "
      << counted(static_cast<std::size_t>(report.scenes), "scene", "scenes") << " and "
      << counted(static_cast<std::size_t>(report.templates), "template", "templates") << "\n";
  return 1;
}

int scenarios(const Options& o, std::ostream& out) {
  ScenarioRunner::Settings s;
  s.game.contentDir = o.contentDir;
  // A scenario must never touch the player's own progress: without --data-dir it keeps its
  // stored settings in memory.
  if (!o.dataDir.empty()) s.game.dataDir = o.dataDir;
  s.frameTime = o.frameTime;
  // Without --headless a scenario draws (offscreen), so its screenshot command works.
  s.draw = !o.headless;
  s.window.width = o.windowWidth;
  s.window.height = o.windowHeight;
  if (!o.scene.empty()) s.startScene = o.scene;
  ScenarioRunner runner(s, out);
  bool allPassed = true;
  for (const auto& file : o.scenarios) allPassed = runner.run(file) && allPassed;
  return allPassed ? 0 : 1;
}

int play(const Options& o, std::ostream& out, std::ostream& err) {
  const bool shot = !o.screenshot.empty();
  const bool bounded = o.frames >= 0 || o.seconds >= 0.0;
  // Only open-ended play needs a screen; a screenshot or a counted run draws offscreen.
  if (!o.headless && !shot && !bounded && !SdlWindow::displayAvailable()) {
    err << "skyguard: there is no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set).\n"
           "Run with --headless to play without one, or --screenshot FILE.png --at SECONDS to draw offscreen.\n";
    return 1;
  }
  Runtime runtime;
  GameOptions game;
  game.contentDir = o.contentDir;
  game.dataDir = o.dataDir.empty() ? StoredSettings::defaultDir() : std::filesystem::path(o.dataDir);
  setUpGame(runtime, game);
  std::unique_ptr<Player> player;
  if (!o.headless) {
    Player::Settings settings;
    settings.window.width = o.windowWidth;
    settings.window.height = o.windowHeight;
    // A screenshot is drawn offscreen and silent, wherever it is taken.
    settings.window.offscreen = shot;
    settings.sound = !shot && !bounded;
    try {
      player = std::make_unique<Player>(runtime, settings);
    } catch (const std::exception& e) {
      err << "skyguard: " << e.what() << "\n";
      return 1;
    }
  }
  const std::string scene = o.scene.empty() ? gameBuildList().front() : o.scene;
  if (!runtime.loadNow(scene)) {
    err << "skyguard: cannot start, scene \"" << scene << "\" did not load (see the error above)\n";
    return 1;
  }
  // The game's own Quit ends the run after the frame that asked for it.
  const auto quit = [&runtime] { return runtime.platform().quitRequested(); };
  if (shot) {
    // Fixed frames up to that time, then the one frame that is saved.
    const int count = static_cast<int>(std::ceil(o.at / o.frameTime - 1e-9));
    for (int i = 0; i < count && !quit(); ++i) runtime.frame(o.frameTime);
    std::string why;
    if (!player->screenshot(o.screenshot, why)) {
      err << "skyguard: " << why << "\n";
      return 1;
    }
    out << "skyguard: saved " << o.screenshot << " at " << runtime.time().time() << " s of game time\n";
    return 0;
  }
  if (bounded) {
    const int count = o.frames >= 0 ? o.frames : static_cast<int>(std::ceil(o.seconds / o.frameTime - 1e-9));
    if (player) {
      player->runFrames(count, o.frameTime);
      return 0;
    }
    for (int i = 0; i < count && !quit(); ++i) runtime.frame(o.frameTime);
    return 0;
  }
  if (player) {
    player->run();
    return 0;
  }
  // No limit: play on at the pace of the frame time until stopped.
  const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(o.frameTime));
  auto next = std::chrono::steady_clock::now();
  while (!quit()) {
    runtime.frame(o.frameTime);
    next += step;
    std::this_thread::sleep_until(next);
  }
  return 0;
}

}  // namespace

int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Options o;
  o.contentDir = defaultContentDir().string();
  CLI::App app{"Skyguard: a superhero action game for touch screens.", "skyguard"};
  app.add_flag("--headless", o.headless, "Run without window or audio device");
  auto* scene = app.add_option("--scene", o.scene, "Scene to start in (default: Splash, the first of the build list)");
  auto* frames = app.add_option("--frames", o.frames, "Run N frames, then exit")->check(notBelow(0, true, "0 or more"));
  auto* seconds = app.add_option("--seconds", o.seconds, "Run S seconds of frames, then exit")
                      ->check(notBelow(0, true, "0 or more"));
  app.add_option("--frame-time", o.frameTime, "Unscaled time of one frame in seconds (default 1/60)")
      ->check(notBelow(0, false, "more than 0"));
  app.add_option("--data-dir", o.dataDir, "Where stored settings live (default: " + StoredSettings::defaultDir().string() + ")");
  app.add_option("--content", o.contentDir, "Where scenes and templates are")
      ->check(CLI::ExistingDirectory)
      ->capture_default_str();
  auto* scenario = app.add_option("--scenario", o.scenarios, "Run scenario files; exit 1 on a failed expectation")
                       ->check(CLI::ExistingFile);
  auto* checkFlag = app.add_flag("--check-content", o.checkContent, "Check every scene and template, then exit");
  std::string windowSize;
  auto* window = app.add_option("--window", windowSize, "Window size in pixels, WxH (default 1280x720)")
                     ->check(CLI::Validator(
                         [&o](std::string& text) -> std::string {
                           if (parseWindowSize(text, o.windowWidth, o.windowHeight)) return {};
                           return "must be WIDTHxHEIGHT, each 64 to 16384, got " + text;
                         },
                         "WxH"));
  auto* shotOption = app.add_option("--screenshot", o.screenshot, "Draw offscreen and save the frame as a PNG, then exit");
  auto* at = app.add_option("--at", o.at, "Game time of the --screenshot frame in seconds (default 0)")
                 ->check(notBelow(0, true, "0 or more"));
  auto* headless = app.get_option("--headless");
  at->needs(shotOption);
  shotOption->excludes(headless)->excludes(frames)->excludes(seconds)->excludes(scenario)->excludes(checkFlag);
  window->excludes(checkFlag);
  frames->excludes(seconds);
  scenario->excludes(frames)->excludes(seconds);
  checkFlag->excludes(scenario)->excludes(frames)->excludes(seconds)->excludes(scene);

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e, out, err);  // --help
  } catch (const CLI::ParseError& e) {
    err << "skyguard: " << e.what() << "\nRun 'skyguard --help' for the options.\n";
    return 2;
  }

  if (o.checkContent) return check(o, out, err);
  if (!o.scenarios.empty()) return scenarios(o, out);
  return play(o, out, err);
}

}  // namespace sky
