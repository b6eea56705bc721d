/*
 * Turns the program's arguments into one run and the run's result into an exit code.
 * runCommandLine fills a single Options, lets CLI11 refuse bad values and combinations, settles
 * the content folder, and then passes the Options read-only to the function for a content check,
 * replay, random play, autoplay, scenarios or plain play. Two things are shared across the
 * process: stopSignal, cleared whenever a StopSignals is made, and the ad network's overrides, set
 * before any run starts. The functions here return 0 for success and 1 for a failed run, 2 stands
 * for a mistaken command line, and an interrupted scenario run returns 128 plus the signal.
 */
#include "game/CommandLine.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

#include <CLI/CLI.hpp>

#include "engine/core/Log.h"
#include "engine/core/NearestNames.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlatformServices.h"
#include "engine/store/StoredSettings.h"
#include "game/ContentSearch.h"
#include "game/GameSetup.h"
#include "game/Player.h"
#include "engine/input/InputRouter.h"
#include "game/Monkey.h"
#include "game/RunLimits.h"
#include "game/RunRecorder.h"
#include "game/RunReplay.h"
#include "game/ScenarioRunner.h"
#include "game/StateHash.h"
#include "game/autoplay/Autoplay.h"
#include "packages/adsdk/AdNetwork.h"
#if SKY_HAS_WINDOW
#include "engine/platform/sdl/SdlWindow.h"
#endif

namespace sky {

namespace {

// Everything the command line can say, with defaults that mean "not given": -1 for the numbers
// where 0 is a real choice (frames, seconds, ad latency, until, monkey) and an empty string for
// the texts. The run functions test for exactly these, so a new default here changes which run is
// chosen.
struct Options {
  bool headless = false;
  std::string scene;
  int frames = -1;
  double seconds = -1.0;
  double frameTime = Runtime::kDefaultFrameTime;
  std::optional<double> fixedStep;
  std::string dataDir;
  std::string contentDir;
  std::vector<std::string> scenarios;
  bool allowNoExpectations = false;
  bool checkContent = false;
  std::string ads;  // "fill" or "fail"; empty: as the scene's ad network says
  double adLatency = -1.0;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool windowSize = false;  // given with --window
  std::string screenshot;
  double at = 0.0;
  bool verbose = false;
  std::string record;
  std::string replay;
  long long until = -1;
  bool rerecord = false;
  bool objects = false;
  double monkey = -1.0;
  std::uint64_t seed = 1;
  double frameLimit = 100.0;  // ms
  std::vector<std::string> words;  // the command line after the program's name, for a recording
  std::string autoplay;  // "all" or a level
};

// "1280x720" into its two numbers.
bool parseWindowSize(const std::string& text, int& w, int& h) {
  // Neither w nor h is written until the whole text has passed, so a refused size leaves the
  // caller's defaults alone.
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  char* end = nullptr;
  const long width = std::strtol(text.c_str(), &end, 10);
  // The first number must stop right at the x, which refuses "12a0x720". A missing width, as in
  // "x720", gets past this as 0 and is caught by the range below.
  if (end != text.c_str() + x) return false;
  const long height = std::strtol(text.c_str() + x + 1, &end, 10);
  // Refuses anything after the height, and "1280x", where strtol reads nothing and leaves end at
  // its start.
  if (*end != '\0' || end == text.c_str() + x + 1) return false;
  // Compared while still long: strtol returns the largest or smallest long for a number too big
  // for it, so such a size fails here instead of being cut down by the casts.
  if (width < 64 || height < 64 || width > 16384 || height > 16384) return false;
  w = static_cast<int>(width), h = static_cast<int>(height);
  return true;
}

// Gives a value only when the whole text is one number: "1.5" does, "1.5s" and "" do not. strtod
// also reads "inf" and "nan", which is why notBelow tests for finiteness itself.
std::optional<double> numberIn(const std::string& text) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0') return std::nullopt;  // the conversion reports it
  return v;
}

// CLI11's own range check prints the full range of a double; these say it plainly.
CLI::Validator notBelow(double lowest, const char* what) {
  // CLI11 keeps the lambda and calls it after this function has returned, so the captures are
  // copies. `what` is copied only as a pointer, so it must point at something that outlives the
  // parser, as a string literal does.
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        const auto v = numberIn(text);
        // An empty result accepts the text. One that is no number is accepted here too, because
        // CLI11's own conversion to double refuses it afterwards.
        if (!v || (std::isfinite(*v) && *v >= lowest)) return {};
        return std::string("must be ") + what + ", got " + text;
      },
      what);
}

CLI::Validator frameTimeCheck() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // The rule itself is in frameTimeProblem; the text it returns is the message, and an empty
        // one accepts the value.
        const auto v = numberIn(text);
        return v ? frameTimeProblem(*v) : std::string();
      },
      "SECONDS");
}

CLI::Validator frameCountCheck() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        char* end = nullptr;
        // strtoll clamps a number beyond its range rather than wrapping it, so frameCountProblem
        // gets to judge a huge count as huge and not as some small or negative one.
        const long long v = std::strtoll(text.c_str(), &end, 10);
        if (end == text.c_str() || *end != '\0') return {};
        return frameCountProblem(v);
      },
      "N");
}

// An empty value is most often an unset shell variable ("--data-dir $DIR"): never take it for
// the default.
CLI::Validator notEmpty(const char* instead) {
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        return text.empty() ? std::string("is empty (an unset variable?); ") + instead : std::string();
      },
      "");
}

// A folder the user names for their progress must be one the game can keep it in: refused at
// once rather than played on unsaved (the default folder that cannot be used still plays on).
CLI::Validator usableDataDir() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        namespace fs = std::filesystem;
        const fs::path dir = text;
        // Every filesystem call here takes an error_code, so a failure comes back as the
        // validator's message instead of an exception out of the parser.
        std::error_code ec;
        if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) return text + " is not a folder";
        // Makes missing parents as well and reports no error for a folder that is already there.
        // The folder stays even if the rest of the command line is refused afterwards.
        fs::create_directories(dir, ec);
        if (ec) return "cannot make the folder " + text + ": " + ec.message();
        // Writing is tried with a real file, since an existing folder may still be read-only.
        // mkstemp replaces the six X's in place, hence the mutable string, and picks a name not in
        // use, so no file of the player's is overwritten. The file is closed and unlinked straight
        // away.
        std::string probe = (dir / ".skyguard-write-check-XXXXXX").string();
        const int fd = mkstemp(probe.data());
        if (fd < 0) return "cannot keep progress in " + text + ": " + std::generic_category().message(errno);
        close(fd);
        unlink(probe.c_str());
        return {};
      },
      "DIR");
}

std::string counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Each message goes out whole at once, so nothing is lost when the run is killed.
void say(std::ostream& to, const std::string& line) { to << line << std::endl; }

std::string seconds(double s) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(2) << s << " s";
  return text.str();
}

// The fault list alone decides: when it is empty the counts go to out and the code is 0, otherwise
// each fault and a closing total go to err and the code is 1. A script can go by either the stream
// or the code.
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

// F9 in a window: the run so far into the data folder, and the line that says where.
std::string saveReplayInto(const RunRecorder& recorder, const std::filesystem::path& dataDir) {
  // The stamp takes 15 characters (eight for the day, a dash, six for the time) and so fits the
  // buffer; year first, the file names sort by age.
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  const auto dir = dataDir / "replays";
  const auto file = dir / (std::string("replay-") + stamp + ".skyrec");
  std::error_code ec;
  // ec is not looked at: whether the replay could be kept is decided by save() below, whose
  // RecordingError is turned into the returned line so that pressing F9 does not end the run.
  std::filesystem::create_directories(dir, ec);
  try {
    recorder.save(file);
  } catch (const RecordingError& e) {
    return std::string("replay not saved: ") + e.what();
  }
  return "replay saved in " + file.string() + " (attach it to a bug report)";
}

// Ctrl-C or a polite kill ends the run after the frame it arrives in, so the run can say what it did.
volatile std::sig_atomic_t stopSignal = 0;

// A signal handler may do little more than store into a volatile sig_atomic_t, so it only notes
// the number. The runs poll it between pieces of work, and 0 means that no signal has come.
extern "C" void onStopSignal(int signal) { stopSignal = signal; }

// Takes over SIGINT and SIGTERM for as long as it lives, then puts the former handlers back, so a
// process that calls runCommandLine more than once gets its own handling again. stopSignal is
// cleared before the handlers go in: a signal from an earlier run cannot stop this one, and one
// that arrives during the set-up is kept. It is not copyable, because a second copy would restore
// the handlers while the first still counts on its own.
class StopSignals {
 public:
  StopSignals() {
    stopSignal = 0;
    previousInt_ = std::signal(SIGINT, onStopSignal);
    previousTerm_ = std::signal(SIGTERM, onStopSignal);
  }
  ~StopSignals() {
    std::signal(SIGINT, previousInt_);
    std::signal(SIGTERM, previousTerm_);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  void (*previousInt_)(int);
  void (*previousTerm_)(int);
};

int scenarios(const Options& o, const std::optional<std::string>& startScene, std::ostream& out) {
  ScenarioRunner::Settings s;
  s.game.contentDir = o.contentDir;
  // A scenario must never touch the player's own progress: without --data-dir it keeps its
  // stored settings in memory.
  if (!o.dataDir.empty()) s.game.dataDir = o.dataDir;
  s.frameTime = o.frameTime;
  s.game.fixedStep = o.fixedStep;
  s.startScene = startScene;
  s.allowNoExpectations = o.allowNoExpectations;
  // Without --headless a scenario draws (offscreen), so its screenshot command works.
  s.draw = !o.headless;
  s.window.width = o.windowWidth;
  s.window.height = o.windowHeight;
  s.window.libraryMessages = o.verbose;
  // Has to stay in scope until the loop below is over; its destructor ends the handling of Ctrl-C.
  const StopSignals signals;
  s.stopRequested = [] { return stopSignal != 0; };
  if (!o.record.empty()) {
    // A recording is one run from its start.
    if (o.scenarios.size() != 1) {
      say(out, "skyguard: --record records one run: give it one scenario file, not " + std::to_string(o.scenarios.size()));
      return 1;
    }
    s.record = o.record;
    s.commandLine = o.words;
  }
  ScenarioRunner runner(s, out);
  bool allPassed = true;
  std::size_t ran = 0;
  for (const auto& file : o.scenarios) {
    // run() stands before the && so that it is called for every file. The other way round, the
    // first failure would short-circuit the rest and they would go unplayed.
    allPassed = runner.run(file) && allPassed;
    // Counted before the stop test, so the interrupted file is included and o.scenarios[ran - 1]
    // names it. Stopped in the second of five files, ran is 2 and "3 files not run" is printed.
    // The caller passes at least one file, so ran is never 0 there.
    ++ran;
    if (stopSignal != 0) break;
  }
  if (stopSignal != 0) {
    const bool interrupt = stopSignal == SIGINT;
    say(out, std::string("skyguard: stopped by ") + (interrupt ? "Ctrl-C" : "SIGTERM") + " in " + o.scenarios[ran - 1] +
                 (ran < o.scenarios.size() ? "; " + counted(o.scenarios.size() - ran, "file", "files") + " not run"
                                           : std::string()));
    // The shell's convention for a run ended by a signal: 130 for SIGINT (2) and 143 for SIGTERM
    // (15). It takes precedence over the result of the files already run.
    return 128 + (interrupt ? SIGINT : SIGTERM);
  }
  return allPassed ? 0 : 1;
}

// Plays one scene in one of three ways: up to a screenshot, for `count` frames, or, with count
// empty, until stopped. The order of the set-up matters: the game is set up on the runtime first,
// then come the player and the recorder, and the scene is loaded last, so the recorder is in place
// from the run's start. Being stopped by Ctrl-C or by the game's own quit still returns 0; a start
// that fails, a picture or a recording that cannot be saved returns 1.
int play(const Options& o, const std::string& scene, std::optional<int> count, std::ostream& out, std::ostream& err) {
  const bool shot = !o.screenshot.empty();
#if !SKY_HAS_WINDOW
  if (!o.headless || shot) {
    say(err, "skyguard: this build has no window and draws nothing (it plays under node): run it with --headless");
    return 1;
  }
#else
  // Only open-ended play needs a screen; a screenshot or a counted run draws offscreen.
  if (!o.headless && !shot && !count && !SdlWindow::displayAvailable()) {
    say(err,
        "skyguard: there is no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set).\n"
        "Run with --headless to play without one, or --screenshot FILE.png --at SECONDS to draw offscreen.");
    return 1;
  }
#endif
  Runtime runtime;
  GameOptions game;
  game.contentDir = o.contentDir;
  game.fixedStep = o.fixedStep;
  // Unlike scenarios(), a run without --data-dir uses the player's own folder here, so it reads
  // and changes real progress.
  game.dataDir = o.dataDir.empty() ? StoredSettings::defaultDir() : std::filesystem::path(o.dataDir);
  setUpGame(runtime, game);
#if SKY_HAS_WINDOW
  std::unique_ptr<Player> owned;
  if (!o.headless) {
    Player::Settings settings;
    settings.window.width = o.windowWidth;
    settings.window.height = o.windowHeight;
    // A screenshot is drawn offscreen and silent, wherever it is taken; so is a counted run.
    settings.window.offscreen = shot;
    settings.window.libraryMessages = o.verbose;
    settings.sound = !shot && !count;
    try {
      // A Player that cannot be set up throws; the reason is printed and the run ends before any
      // scene is loaded.
      owned = std::make_unique<Player>(runtime, settings);
    } catch (const std::exception& e) {
      say(err, std::string("skyguard: ") + e.what());
      return 1;
    }
  }
  // Null for a headless run, as it is in a build without a window, so the code below tests this
  // one pointer in both builds.
  Player* const player = owned.get();
#else
  Player* const player = nullptr;
#endif
  // A window's run is always recorded (in memory), so F9 can save it; --record saves it at the end.
  std::unique_ptr<RunRecorder> recorder;
  // A headless run or a screenshot has a recorder only when --record asks for one, so recorder can
  // be null from here on.
  if (!o.record.empty() || (player && !shot)) recorder = std::make_unique<RunRecorder>(runtime, o.words, scene, o.contentDir);
  if constexpr (SKY_HAS_WINDOW) {
    if (player && recorder) {
      recorder->watch(player->input());
      // The callback refers to two locals of this function, which outlive the calls below that run
      // the player. dataDir was given a value above in either case, so it can be dereferenced.
      player->setSaveReplay([&recorder, &game] { return saveReplayInto(*recorder, *game.dataDir); });
    }
  }
  if (!runtime.loadNow(scene)) {
    say(err, "skyguard: cannot start, scene \"" + scene + "\" did not load (see the error above)");
    return 1;
  }
  if (shot) {
    // Fixed frames up to that time, then the one frame that is saved.
    const int frames = static_cast<int>(std::ceil(o.at / o.frameTime - 1e-9));
    // A quit asked for by the game ends the wait early, and the picture is then taken of the state
    // reached.
    for (int i = 0; i < frames && !runtime.platform().quitRequested(); ++i) runtime.frame(o.frameTime);
    std::string why;
    if constexpr (SKY_HAS_WINDOW) {
      // No null test is needed: --screenshot excludes --headless, so the player was made above or
      // the function has already returned.
      if (!player->screenshot(o.screenshot, why)) {
        say(err, "skyguard: " + why);
        return 1;
      }
    }
    say(out, "skyguard: saved " + o.screenshot + " at " + seconds(runtime.time().time()) + " of game time");
    return 0;
  }
  const std::string how = !player ? "headless" : player->window().visible() ? "in a window" : "drawn offscreen";
  say(out, "skyguard: playing \"" + scene + "\" " + how + ", " +
               (count ? "for " + counted(static_cast<std::size_t>(*count), "frame", "frames")
                      : std::string("until stopped (Ctrl-C)")));

  // Installed only now, so Ctrl-C during the set-up and the loading of the scene still has its
  // former effect.
  const StopSignals signals;
  // The game's own Quit ends the run after the frame that asked for it.
  const auto stop = [&runtime] { return runtime.platform().quitRequested() || stopSignal != 0; };
  std::string playing = runtime.scene().name();
  // Used by the headless loops only. A frame may end in another scene, so the name is compared
  // after each one and a change is announced once.
  const auto frame = [&] {
    runtime.frame(o.frameTime);
    if (runtime.scene().name() != playing) {
      playing = runtime.scene().name();
      say(out, nowPlayingLine(runtime));
    }
  };
  if (SKY_HAS_WINDOW && player) {
    if constexpr (SKY_HAS_WINDOW) {
      if (count)
        player->runFrames(*count, o.frameTime, stop);
      else
        player->run(stop);
    }
  } else if (count) {
    // stop() is asked before each frame, so a count of 0 runs none and a quit requested while the
    // scene loaded ends the run before its first frame.
    for (int i = 0; i < *count && !stop(); ++i) frame();
  } else {
    // No limit: play on at the pace of the frame time until stopped.
    const auto step =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(o.frameTime));
    auto next = std::chrono::steady_clock::now();
    while (!stop()) {
      frame();
      // The deadline moves on by a fixed step, not from the time the frame ended, so late wake-ups
      // do not add up. With 20 ms steps and a first frame of 50 ms, the deadlines at 20 and 40 are
      // already past and cause no wait; the pacing resumes at 60.
      next += step;
      std::this_thread::sleep_until(next);
    }
  }
  // A signal is named ahead of the game's own quit when both happened. A run that simply reached
  // its count gets no reason.
  const std::string why = stopSignal == SIGINT    ? ", stopped by Ctrl-C"
                          : stopSignal == SIGTERM ? ", stopped by SIGTERM"
                          : runtime.platform().quitRequested() ? ", the game quit"
                                                               : "";
  say(out, "skyguard: ran " + counted(runtime.frameCount(), "frame", "frames") + ", " +
               seconds(runtime.time().time()) + " of game time, ending in \"" + runtime.scene().name() + "\"" + why);
  if (!o.record.empty()) {
    try {
      // recorder is not null here, as a non-empty o.record makes one above. The end state printed
      // below belongs to the finished recording, so this must come after the last frame.
      const RunRecording rec = recorder->finished();
      rec.save(o.record);
      say(out, "skyguard: recorded the run in " + o.record + ": " + endLine(*rec.end));
    } catch (const RecordingError& e) {
      say(err, std::string("skyguard: ") + e.what());
      return 1;
    }
  }
  return 0;
}

// The value of an option in a recorded command line ("--ads fill" or "--ads=fill").
std::optional<std::string> recordedOption(const std::vector<std::string>& words, const std::string& name) {
  // The last mention wins, so "--ads fill --ads=fail" gives "fail". A name that ends the command
  // line has no value and is passed over, and an option that was not given yields nothing.
  std::optional<std::string> found;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == name && i + 1 < words.size()) found = words[i + 1];
    if (words[i].rfind(name + "=", 0) == 0) found = words[i].substr(name.size() + 1);
  }
  return found;
}

// Plays a recording on a fresh runtime and compares the hashes of the scene and the store at its
// end with the recorded ones. Settings come from the recording before anything is loaded, then a
// player or a bare input router is made, then the start scene is loaded and the frames are played.
// Without --rerecord, 0 means that no game rule was broken and that the end was the same or there
// was none to compare; --rerecord writes the file again instead of comparing.
int replay(const Options& o, std::ostream& out, std::ostream& err) {
  RunRecording rec;
  Runtime runtime;
  GameOptions game;
  game.contentDir = o.contentDir;
  try {
    rec = RunRecording::load(o.replay);
    setUpReplay(runtime, rec, game, o.rerecord);
  } catch (const RecordingError& e) {
    say(err, "skyguard: cannot replay " + o.replay + ": " + e.what());
    return 1;
  }
  // The recorded run's own choices of what ad loads do.
  auto& ads = adsdk::AdNetwork::overrides();
  const auto fill = recordedOption(rec.commandLine, "--ads");
  const auto latency = recordedOption(rec.commandLine, "--ad-latency");
  // Three outcomes: not recorded leaves the choice to the scene, "fill" gives true, and any other
  // word gives false.
  ads.fill = fill ? std::optional<bool>(*fill == "fill") : std::nullopt;
  // This local hides the helper function of the same name for the rest of the function.
  const auto seconds = latency ? numberIn(*latency) : std::nullopt;
  ads.latency = seconds ? std::optional<float>(static_cast<float>(*seconds)) : std::nullopt;

  const bool shot = !o.screenshot.empty();
#if !SKY_HAS_WINDOW
  if (!o.headless) {
    say(err, "skyguard: this build has no window: replay with --headless");
    return 1;
  }
  Player* const player = nullptr;
  InputRouter router(runtime);
  InputRouter& input = router;
#else
  std::unique_ptr<Player> owned;
  if (!o.headless) {
    Player::Settings settings;
    // --window changes only how large the replay is shown; without it the window takes the
    // recorded size.
    settings.window.width = o.windowSize ? o.windowWidth : rec.screenWidth;
    settings.window.height = o.windowSize ? o.windowHeight : rec.screenHeight;
    // With no display the replay draws offscreen, where play() would refuse an open-ended run.
    settings.window.offscreen = shot || !SdlWindow::displayAvailable();
    settings.sound = false;
    settings.systemServices = false;
    try {
      owned = std::make_unique<Player>(runtime, settings);
    } catch (const std::exception& e) {
      say(err, std::string("skyguard: ") + e.what());
      return 1;
    }
    // The game sees the recorded screen, whatever the window's size.
    runtime.screen().width = rec.screenWidth;
    runtime.screen().height = rec.screenHeight;
  }
  Player* const player = owned.get();
  // Without a player there is no router to borrow, so one is made here. It has to be declared in
  // this scope, because `input` refers to it until the replay is over.
  std::unique_ptr<InputRouter> headlessInput = player ? nullptr : std::make_unique<InputRouter>(runtime);
  InputRouter& input = player ? player->input() : *headlessInput;
#endif
  // A scenario that starts with no scene loads its first itself.
  if (!rec.startScene.empty() && !runtime.loadNow(rec.startScene)) {
    say(err, "skyguard: cannot replay, scene \"" + rec.startScene + "\" did not load (see the error above)");
    return 1;
  }
  RunReplay replayer(runtime, rec, input);
  ScenarioRunner::Settings stepSettings;
  stepSettings.game = game;
  // This runner is given no scenario file. It only carries out the recorded steps one at a time,
  // on this function's runtime and input, whenever the replayer calls the lambda below.
  ScenarioRunner steps(stepSettings, out);
  replayer.playStepsWith([&](const std::vector<std::string>& words) { steps.replayStep(runtime, input, words); });
  RunInvariants invariants(runtime, 0.0);
  std::optional<RunInvariants::Broken> broken;
  // An --until past the end is cut to the recording's length: 500 on a run of 300 frames plays
  // 300, and the end is then compared as usual.
  const std::uint64_t last = o.until >= 0 ? std::min<std::uint64_t>(static_cast<std::uint64_t>(o.until), replayer.frames())
                                          : replayer.frames();
  try {
    replayer.begin();
    while (replayer.framesPlayed() < last) {
      // The replayer supplies each frame's time and the lambda decides how to run it: through the
      // player when there is one, otherwise on the bare runtime.
      replayer.playFrame([&](double t) {
        if constexpr (SKY_HAS_WINDOW) {
          if (player) return player->replayFrame(t);
        }
        runtime.frame(t);
      });
      // Tested after every frame, but only the first broken rule is printed and kept. The replay
      // still goes on to its last frame, so the end can be compared as well.
      if (auto b = invariants.check(0.0); b && !broken) {
        broken = b;
        say(out, "skyguard: frame " + std::to_string(b->frame) + ", " + b->kind + ": " + b->what);
      }
    }
  } catch (const RecordingError& e) {
    say(err, "skyguard: cannot replay " + o.replay + ": " + e.what());
    return 1;
  }
  if (shot) {
    std::string why;
    if constexpr (SKY_HAS_WINDOW) {
      if (!player->screenshot(o.screenshot, why)) {
        say(err, "skyguard: " + why);
        return 1;
      }
    }
    say(out, "skyguard: saved " + o.screenshot + " at frame " + std::to_string(runtime.frameCount()));
  }
  // Taken once, after the last frame and any screenshot; the printed line, the comparison and a
  // new recording all use this same value.
  const RunEnd now = runEndOf(runtime);
  if (o.objects)
    for (const auto& line : objectHashes(runtime.scene())) out << line << "\n";
  if (o.rerecord) {
    // Kept only when the game's rules held all the way: a fault that is back is not recorded over.
    if (broken) {
      say(err, "skyguard: not recorded again: the run broke a rule at frame " + std::to_string(broken->frame) + " (" +
                   broken->kind + ": " + broken->what + ")");
      return 1;
    }
    // Only the hash and the end are replaced; the input and the start stay as they were loaded,
    // and the result goes over the file that was replayed. --rerecord excludes --until, so this
    // end belongs to the whole run.
    rec.contentHash = contentHash(o.contentDir);
    rec.end = now;
    try {
      rec.save(o.replay);
    } catch (const RecordingError& e) {
      say(err, std::string("skyguard: ") + e.what());
      return 1;
    }
    say(out, "skyguard: recorded " + o.replay + " again from this content: " + endLine(now));
    return 0;
  }
  say(out, "skyguard: replayed " + counted(replayer.framesPlayed(), "frame", "frames") + " of " + o.replay + " " +
               (player ? "in a window" : "headless") + ": " + endLine(now));
  // Stopped short by --until, the state is not the one the recording ended in, so nothing is
  // compared and only the game's rules count.
  if (o.until >= 0 && static_cast<std::uint64_t>(o.until) < replayer.frames()) return broken ? 1 : 0;
  if (!rec.end) {
    say(out, "skyguard: the recording has no end to check against (the run that made it was cut short)");
    return broken ? 1 : 0;
  }
  // Both hashes must agree: the same scene with different stored settings counts as a different
  // end.
  if (now.sceneHash == rec.end->sceneHash && now.storeHash == rec.end->storeHash) {
    say(out, "skyguard: the same end as recorded");
    return broken ? 1 : 0;
  }
  say(err, "skyguard: the replay ended elsewhere than the recorded run, which ended " + endLine(*rec.end));
  return 1;
}

int monkey(const Options& o, std::ostream& out, std::ostream& err) {
  MonkeySettings s;
  s.seconds = o.monkey;
  s.seed = o.seed;
  s.frameTime = o.frameTime;
  s.contentDir = o.contentDir;
  s.commandLine = o.words;
  s.replayFile = o.record;
  s.recordFile = o.record;
  // The option is in milliseconds and the setting in seconds: 100 becomes 0.1, and 0, which turns
  // the check off, stays 0.
  s.frameLimit = o.frameLimit / 1000.0;
  return runMonkey(s, out, err);
}

// A fresh data folder of its own for a run that must start from none, removed afterwards.
class FreshFolder {
 public:
  FreshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skyguard-autoplay-XXXXXX").string();
    // mkdtemp makes the folder under a unique name and writes that name over the X's. When it
    // fails, path_ stays empty; the caller tests for that, and the destructor then removes
    // nothing.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~FreshFolder() {
    std::error_code ignored;
    // The error_code form is used because an exception must not leave a destructor; what cannot be
    // removed is left behind.
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the folder while the first object is still using it.
  FreshFolder(const FreshFolder&) = delete;
  FreshFolder& operator=(const FreshFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

int autoplay(const Options& o, const std::vector<int>& levels, std::ostream& out, std::ostream& err) {
  AutoplaySettings s;
  s.levels = levels;
  s.game.contentDir = o.contentDir;
  s.game.fixedStep = o.fixedStep;
  s.frameTime = o.frameTime;
  // Must last for the whole function, since the stored progress is read from this folder at the
  // end. It is also made when --data-dir is given, and is then removed unused.
  FreshFolder fresh;
  if (!o.dataDir.empty()) {
    s.game.dataDir = o.dataDir;
  } else if (fresh.path().empty()) {
    say(err, "skyguard: --autoplay: cannot make a fresh data folder in " + std::filesystem::temp_directory_path().string());
    return 1;
  } else {
    s.game.dataDir = fresh.path();
  }
#if SKY_HAS_WINDOW
  s.draw = !o.headless;
  if (s.draw && o.screenshot.empty() && !SdlWindow::displayAvailable()) {
    say(err, "skyguard: --autoplay: there is no display to open a window on; add --headless, or --screenshot to draw offscreen");
    return 1;
  }
#else
  if (!o.headless) {
    say(err, "skyguard: this build has no window and draws nothing (it plays under node): run it with --headless");
    return 1;
  }
#endif
  s.window.width = o.windowWidth;
  s.window.height = o.windowHeight;
  s.window.libraryMessages = o.verbose;
  s.screenshots = o.screenshot;
  s.record = o.record;
  s.commandLine = o.words;
  say(out, "autoplay: " + counted(levels.size(), "level", "levels") + ", progress kept in " + s.game.dataDir->string());
  const std::vector<AutoplayResult> results = runAutoplay(s, out);
  // Without this test, an empty list would count as a success below, where 0 passed equals 0
  // results.
  if (results.empty()) return 1;
  std::size_t passed = 0;
  for (const AutoplayResult& r : results) passed += r.won ? 1 : 0;
  if (results.size() > 1) {
    out << "\nlevel  result  countdown used        fight   score  deaths\n";
    char row[160];
    for (const AutoplayResult& r : results) {
      const std::string fight = r.fought ? std::to_string(static_cast<int>(std::lround(r.fightSeconds))) + " s" : "-";
      // The percentage is guarded against a limit of 0: 30 s used of 120 prints 25 %, and with no
      // limit it prints 0. snprintf cuts a row to the buffer instead of running past it. The sign
      // is always shown on the score.
      std::snprintf(row, sizeof row, "%5d  %-6s  %5.1f / %3.0f s (%3.0f %%)  %6s  %+5d  %6d\n", r.level,
                    r.won ? "won" : "lost", r.used, r.limit, r.limit > 0 ? 100.0 * r.used / r.limit : 0.0,
                    fight.c_str(), r.scorePaid, r.deaths);
      out << row;
    }
  }
  // Every level won in order leaves what ten wins write.
  Log log;
  log.setEcho(false);
  // Opened anew from the folder once the runs are over, so the figures are the ones that were
  // stored, not values still held by a run.
  const std::unique_ptr<StoredSettings> store = StoredSettings::open(*s.game.dataDir, log);
  const int unlock = store->getInt("Unlock"), score = store->getInt("Secore");
  say(out, "stored progress: Unlock " + std::to_string(unlock) + ", Secore " + std::to_string(score));
  bool progressRight = true;
  // The totals are compared only when ten levels were asked for and all were won. For a shorter
  // list or a lost level the wins alone decide, and progressRight stays true.
  if (passed == results.size() && levels.size() == 10) {
    progressRight = unlock == 10 && score == 3000;
    if (!progressRight) say(out, "autoplay: ten wins should leave Unlock 10 and Secore 3000");
  }
  say(out, std::to_string(passed) + " passed, " + std::to_string(results.size() - passed) + " failed");
  return passed == results.size() && progressRight ? 0 : 1;
}

// CLI11 says "The following arguments were not expected: 3 --frame" for a typo: name the
// option that is not one, and the nearest that is.
std::string unexpected(const CLI::App& app, const std::vector<std::string>& extras) {
  // CLI11 keeps long names without their dashes; they are put back so that the names compare with
  // the word as it was typed.
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options())
    for (const auto& name : option->get_lnames()) names.push_back("--" + name);
  // The first word that looks like an option is reported and the rest are left out. A lone "-"
  // does not count as one.
  for (const auto& word : extras)
    if (word.rfind("-", 0) == 0 && word.size() > 1) {
      // The value is cut off before the search, so "--frame=3" is looked up as "--frame".
      const std::string name = word.substr(0, word.find('='));
      return "there is no option " + name + didYouMean(name, names);
    }
  // Reached when no leftover word starts with a dash: stray values 3 and 4 are listed as "3" "4".
  std::string words;
  for (const auto& word : extras) words += (words.empty() ? "\"" : " \"") + word + "\"";
  return "not expected: " + words + " (every value follows its option, as in --frames 3)";
}

}  // namespace

// Declares the options, parses, sets the ad overrides, finds the content and then picks the run,
// in that order. The options are bound by reference to `o`, which parse() fills; the pointers
// returned for them belong to `app` and serve to state the rules between options. Messages go to
// the two streams passed in.
int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Options o;
  CLI::App app{"Skyguard: a superhero action game for touch screens.", "skyguard"};
  app.add_flag("--headless", o.headless, "Run without window or audio device");
  auto* scene = app.add_option("--scene", o.scene,
                               "Scene to start in, by name or build-list index (default: 0, Splash)")
                    ->check(notEmpty("leave --scene out to start at the first scene of the build list"));
  auto* frames = app.add_option("--frames", o.frames, "Run N frames, then exit")->check(frameCountCheck());
  auto* seconds = app.add_option("--seconds", o.seconds, "Run S seconds of frames, then exit")
                      ->check(notBelow(0, "a finite number, 0 or more"));
  app.add_option("--frame-time", o.frameTime, "Unscaled time of one frame in seconds (default 1/60)")
      ->check(frameTimeCheck());
  app.add_option("--fixed-step", o.fixedStep,
                 "Game time of one fixed step in seconds, above 0, at most 1 (default: content/project.json, else 0.02)")
      ->check(CLI::Range(1e-6, 1.0));
  app.add_option("--data-dir", o.dataDir, "Where stored settings live (default: $XDG_DATA_HOME/skyguard, else ~/.local/share/skyguard)")
      ->check(notEmpty("leave --data-dir out for the player's own folder"))
      ->check(usableDataDir());
  auto* content = app.add_option("--content", o.contentDir,
                                 "Where scenes and templates are (default: $SKYGUARD_CONTENT, else ../share/skyguard/content "
                                 "beside the program, else the source tree's content/)")
                      ->check(CLI::ExistingDirectory);
  auto* scenario = app.add_option("--scenario", o.scenarios, "Run scenario files; exit 1 on a failed expectation")
                       ->check(CLI::ExistingFile);
  auto* allowEmpty = app.add_flag("--allow-no-expectations", o.allowNoExpectations,
                                  "Let a scenario file without expectations pass (it checks nothing)");
  app.add_option("--ads", o.ads, "Whether ad loads fill or fail (default: as the scene's ad network says)")
      ->check(CLI::IsMember({"fill", "fail"}));
  app.add_option("--ad-latency", o.adLatency, "Seconds of unscaled time an ad load takes (default: the scene's)")
      ->check(notBelow(0, "a finite number, 0 or more"));
  auto* checkFlag = app.add_flag("--check-content", o.checkContent, "Check every scene and template, then exit");
  std::string windowSize;
  auto* window = app.add_option("--window", windowSize, "Window size in pixels, WxH (default 1280x720)")
                     ->check(CLI::Validator(
                         [&o](std::string& text) -> std::string {
                           // This check also does the conversion: on success it writes the two
                           // numbers straight into `o`. The windowSize string keeps only the raw
                           // text, which later tells whether --window was given at all.
                           if (parseWindowSize(text, o.windowWidth, o.windowHeight)) return {};
                           return "must be WIDTHxHEIGHT, each 64 to 16384, got " + text;
                         },
                         "WxH"));
  auto* shotOption = app.add_option("--screenshot", o.screenshot, "Draw offscreen and save the frame as a PNG, then exit");
  auto* at = app.add_option("--at", o.at, "Game time of the --screenshot frame in seconds (default 0)")
                 ->check(notBelow(0, "a finite number, 0 or more"));
  auto* record = app.add_option("--record", o.record, "Record the run's input and start into FILE (replay it with --replay)")
                     ->check(notEmpty("leave --record out to record nothing"));
  auto* replayOption = app.add_option("--replay", o.replay, "Play a recorded run again and check that it ends the same")
                           ->check(CLI::ExistingFile);
  auto* until = app.add_option("--until", o.until, "Stop the --replay after frame N")->check(CLI::Range(0LL, 10'000'000LL));
  auto* rerecord = app.add_flag("--rerecord", o.rerecord,
                                "Play the --replay's input on the content as it is now, checking the game's rules, and "
                                "write the file again with this content's hash and end (scripts/replays)");
  auto* monkeyOption = app.add_option("--monkey", o.monkey, "Play S seconds of random input headless, checking the game as it goes")
                           ->check(notBelow(0, "a finite number, 0 or more"));
  auto* seed = app.add_option("--seed", o.seed, "The --monkey's random seed (default 1)");
  auto* frameLimit = app.add_option("--frame-limit", o.frameLimit,
                                    "The --monkey's longest frame in ms of wall time (default 100; 0: not checked)")
                         ->check(notBelow(0, "a finite number, 0 or more"));
  auto* autoplayOption = app.add_option("--autoplay", o.autoplay,
                                        "Play LEVEL (1-10, or a list 1,3,5) or all ten through the player's controls, from a fresh data "
                                        "folder unless --data-dir; with --screenshot, pictures at each first goal and win")
                             ->check(CLI::Validator(
                                 [](std::string& text) -> std::string {
                                   std::string problem;
                                   // Only tells whether the text can be read. The levels are
                                   // worked out again when the run is chosen, which is why the
                                   // result can be dereferenced there without a test.
                                   return autoplayLevels(text, problem) ? std::string() : problem;
                                 },
                                 "LEVEL|all"));
  app.add_flag("--verbose", o.verbose, "Let the sound and graphics libraries print their own messages too");
  auto* headless = app.get_option("--headless");
  // The rules between options start here. needs() refuses an option without its partner.
  // excludes() works in both directions in CLI11, so one statement per pair is enough; both return
  // the option they were called on, which allows the chains.
  until->needs(replayOption);
  app.add_flag("--objects", o.objects,
               "At the --replay's end, list each object with its own hash and world position (where two builds part)")
      ->needs(replayOption);
  // The end of the run is written back into the file, so the replay must go all the way and cannot
  // be combined with --until.
  rerecord->needs(replayOption)->needs(headless)->excludes(until);
  seed->needs(monkeyOption);
  frameLimit->needs(monkeyOption);
  // A recording already fixes the start, the length and the input, so options that would choose
  // these again are refused.
  replayOption->excludes(record)->excludes(scene)->excludes(frames)->excludes(seconds)->excludes(scenario)
      ->excludes(checkFlag)->excludes(monkeyOption);
  monkeyOption->excludes(scene)->excludes(frames)->excludes(seconds)->excludes(scenario)->excludes(checkFlag)
      ->excludes(shotOption)->excludes(window);
  record->excludes(checkFlag);
  at->needs(shotOption);
  // A replay's picture is taken after the last frame played, so --until picks the moment there
  // instead of --at.
  at->excludes(replayOption);
  autoplayOption->excludes(frames)->excludes(seconds)->excludes(scenario)->excludes(checkFlag)->excludes(scene)->excludes(at);
  shotOption->excludes(headless)->excludes(frames)->excludes(seconds)->excludes(scenario)->excludes(checkFlag);
  window->excludes(checkFlag);
  frames->excludes(seconds);
  scenario->excludes(frames)->excludes(seconds);
  allowEmpty->needs(scenario);
  checkFlag->excludes(scenario)->excludes(frames)->excludes(seconds)->excludes(scene);

  // Code 2 is for a mistake in the command line, told apart from the 1 that the run functions here
  // return for a run that failed. It is also used after parsing, for a scene name or a length in
  // seconds that cannot be used.
  const auto bad = [&](const std::string& why) {
    say(err, "skyguard: " + why + "\nRun 'skyguard --help' for the options.");
    return 2;
  };
  // The words are kept as typed, without the program's name. They go into a recording, where
  // replay() later looks up --ads and --ad-latency.
  for (int i = 1; i < argc; ++i) o.words.emplace_back(argv[i]);
  try {
    // The handlers below go from the special to the general. Success and ExtrasError both derive
    // from ParseError, so with ParseError first, --help would be reported as a mistake and return
    // 2.
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e, out, err);  // --help
  } catch (const CLI::ExtrasError&) {
    return bad(unexpected(app, app.remaining()));
  } catch (const CLI::ParseError& e) {
    return bad(e.what());
  }

  // Set afresh each run, so one run's choice never leaks into the next in the same process.
  auto& ads = adsdk::AdNetwork::overrides();
  // The option's check lets through only "fill" and "fail", so anything that is not "fill" here
  // means that loads fail.
  ads.fill = o.ads.empty() ? std::nullopt : std::optional<bool>(o.ads == "fill");
  ads.latency = o.adLatency < 0.0 ? std::nullopt : std::optional<float>(static_cast<float>(o.adLatency));

  o.windowSize = !windowSize.empty();
  std::string why;
  // count() tells whether --content was really given; only then does its folder take part in the
  // search as the user's own choice.
  const auto places = ContentSearch::places(content->count() ? std::optional<std::string>(o.contentDir) : std::nullopt,
                                            std::getenv("SKYGUARD_CONTENT"), ContentSearch::thisProgram(),
                                            SKY_BUILD_DIR, defaultContentDir());
  if (const auto found = ContentSearch::find(places, why)) {
    // From here on contentDir holds the folder that was found, whichever place it came from. Each
    // run function reads it from `o`, so this has to come before the run is chosen.
    o.contentDir = found->string();
  } else {
    say(err, "skyguard: " + why);
    return 1;
  }

  // Tested in this order, and the first match decides the run. --monkey 0 also counts as given,
  // since only a negative value means that it was not.
  if (o.checkContent) return check(o, out, err);
  if (!o.replay.empty()) return replay(o, out, err);
  if (o.monkey >= 0) return monkey(o, out, err);
  if (!o.autoplay.empty()) return autoplay(o, *autoplayLevels(o.autoplay, why), out, err);
  std::optional<std::string> startScene;
  // The assignment inside the condition runs only when --scene was given; a name that cannot be
  // matched leaves startScene empty and ends the run with the reason. Without --scene it stays
  // empty too: scenarios are then handed no start scene, and play() gets the first one of the
  // build list.
  if (!o.scene.empty() && !(startScene = sceneNamed(o.scene, o.contentDir, why))) return bad("--scene: " + why);
  if (!o.scenarios.empty()) return scenarios(o, startScene, out);

  std::optional<int> count;
  if (o.frames >= 0) count = o.frames;
  // --frames and --seconds exclude each other, so at most one of them sets the count. The
  // conversion uses the chosen frame time and gives nothing when it fails, which is reported as a
  // mistake; with neither option the count stays empty and play() goes on until stopped.
  if (o.seconds >= 0 && !(count = framesFor(o.seconds, o.frameTime, why))) return bad("--seconds: " + why);
  return play(o, startScene.value_or(gameBuildList().front()), count, out, err);
}

}  // namespace sky
