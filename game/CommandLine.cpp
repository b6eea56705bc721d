#include "game/CommandLine.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/core/Runtime.h"
#include "engine/platform/PlatformServices.h"
#include "engine/store/StoredSettings.h"
#include "game/GameSetup.h"
#include "game/ScenarioRunner.h"
#include "packages/adsdk/AdNetwork.h"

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
  std::string ads;  // "fill" or "fail"; empty: as the scene's ad network says
  double adLatency = -1.0;
};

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
  if (!o.scene.empty()) s.startScene = o.scene;
  ScenarioRunner runner(s, out);
  bool allPassed = true;
  for (const auto& file : o.scenarios) allPassed = runner.run(file) && allPassed;
  return allPassed ? 0 : 1;
}

int play(const Options& o, std::ostream& out, std::ostream& err) {
  if (!o.headless) out << "skyguard: there is no window yet, so this runs headless (drawing comes later)\n";
  Runtime runtime;
  GameOptions game;
  game.contentDir = o.contentDir;
  game.dataDir = o.dataDir.empty() ? StoredSettings::defaultDir() : std::filesystem::path(o.dataDir);
  setUpGame(runtime, game);
  const std::string scene = o.scene.empty() ? gameBuildList().front() : o.scene;
  if (!runtime.loadNow(scene)) {
    err << "skyguard: cannot start, scene \"" << scene << "\" did not load (see the error above)\n";
    return 1;
  }
  // The game's own Quit ends the run after the frame that asked for it.
  const auto quit = [&runtime] { return runtime.platform().quitRequested(); };
  if (o.frames >= 0 || o.seconds >= 0.0) {
    const int count = o.frames >= 0 ? o.frames : static_cast<int>(std::ceil(o.seconds / o.frameTime - 1e-9));
    for (int i = 0; i < count && !quit(); ++i) runtime.frame(o.frameTime);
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
  app.add_option("--ads", o.ads, "Whether ad loads fill or fail (default: as the scene's ad network says)")
      ->check(CLI::IsMember({"fill", "fail"}));
  app.add_option("--ad-latency", o.adLatency, "Seconds of unscaled time an ad load takes (default: the scene's)")
      ->check(notBelow(0, true, "0 or more"));
  auto* checkFlag = app.add_flag("--check-content", o.checkContent, "Check every scene and template, then exit");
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

  // Set afresh each run, so one run's choice never leaks into the next in the same process.
  auto& ads = adsdk::AdNetwork::overrides();
  ads.fill = o.ads.empty() ? std::nullopt : std::optional<bool>(o.ads == "fill");
  ads.latency = o.adLatency < 0.0 ? std::nullopt : std::optional<float>(static_cast<float>(o.adLatency));

  if (o.checkContent) return check(o, out, err);
  if (!o.scenarios.empty()) return scenarios(o, out);
  return play(o, out, err);
}

}  // namespace sky
