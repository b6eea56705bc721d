/*
 * Runs the whole program through runSkyguard with a list of arguments and judges it by its exit
 * code, its two output streams and its log. The codes are kept apart: 0 for a run that did what
 * was asked, 1 for one that started or checked something and failed, 2 for arguments refused
 * beforehand, 130 for an interrupt. Tests that need files write them through ContentFiles, and
 * those that alter the game's content work on a copy, so the shipped content stays as it is.
 * Messages are matched as parts of the text, which leaves their surroundings free to change.
 */
#include "game/CommandLine.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "game/GameSetup.h"
#include "tests/engine/scene/ContentFiles.h"
#include "tests/game/SkyguardRun.h"
#include "tests/support/EnvironmentVariable.h"

namespace sky::test {
namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every mistake is refused before anything runs: exit 2, a message saying what and why, and
// nothing written to the player's folder.
TEST(CommandLineTest, BadArgumentsExitWith2AndSayWhatIsWrong) {
  ContentFiles files;
  const std::string scenario = files.write("a.scenario", "frames 1\n").string();
  const std::string plainFile = files.write("plain-file", "x").string();
  // 10000000 frames at 60 a second are about 166667 s, or 46 hours. The text is shared because
  // --frames and --seconds both end in a frame count and are held to the same limit.
  const std::string limit = "a run has at most 10000000 (46 hours at 60 a second), so that its count fits";
  const std::string frame = "a frame lasts from 0.0001 to 1 s (a shorter one adds nothing to game time, a longer one is a stall)";
  const std::string buildList = "the build list: 0 Splash, 1 Main_Menu, 2 Gameplay";
  // Each text is matched from its start after "skyguard: ", and may stop early. It does so where
  // the rest comes from the system, as after "cannot make the folder", and it goes on to the
  // line's end where that matters: the newline after --wings shows that no similar option is
  // suggested. For 1e10 seconds the count is 1e10 * 60 = 6e11 frames, refused before it is turned
  // into an integer that might not hold it.
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--frames", "-3"}, "--frames: a frame count is 0 or more, got -3"},
      {{"--frames", "many"}, "Could not convert: --frames = many"},
      {{"--frames", "20000000"}, "--frames: 20000000 frames: " + limit + "; for an endless run give no count"},
      {{"--seconds", "-0.5"}, "--seconds: must be a finite number, 0 or more, got -0.5"},
      {{"--seconds", "inf"}, "--seconds: must be a finite number, 0 or more, got inf"},
      {{"--seconds", "1e10"}, "--seconds: 1e+10 s at 0.0166667 s a frame is 6e+11 frames: " + limit},
      {{"--seconds", "1", "--frame-time", "1e-300"}, "--frame-time: " + frame + ", got 1e-300"},
      {{"--frame-time", "0"}, "--frame-time: " + frame + ", got 0"},
      {{"--frame-time", "inf"}, "--frame-time: " + frame + ", got inf"},
      {{"--frame-time", "1e308"}, "--frame-time: " + frame + ", got 1e+308"},
      {{"--data-dir", ""}, "--data-dir: is empty (an unset variable?); leave --data-dir out for the player's own folder"},
      {{"--data-dir", plainFile}, "--data-dir: " + plainFile + " is not a folder"},
      {{"--data-dir", plainFile + "/progress"}, "--data-dir: cannot make the folder " + plainFile + "/progress: "},
      {{"--data-dir", "/proc"}, "--data-dir: cannot keep progress in /proc: "},
      {{"--scene", ""}, "--scene: is empty (an unset variable?); leave --scene out to start at the first scene"},
      {{"--scene", "7"}, "--scene: no scene at build-list index 7 (" + buildList + ")"},
      {{"--scene", "Gamplay"}, "--scene: no scene \"Gamplay\" (did you mean \"Gameplay\"?); " + buildList},
      {{"--scene", "Nowhere"}, "--scene: no scene \"Nowhere\"; " + buildList + "; scenes are the files in " +
                                   (defaultContentDir() / "scenes").string()},
      {{"--scene", "main_menu", "--scenario", scenario}, "--scene: no scene \"main_menu\" (did you mean \"Main_Menu\"?)"},
      {{"--frames", "2", "--seconds", "1"}, "--frames excludes --seconds"},
      {{"--check-content", "--scenario", scenario}, "--scenario excludes --check-content"},
      {{"--allow-no-expectations"}, "--allow-no-expectations requires --scenario"},
      {{"--content", "/no/such/folder"}, "--content: Directory does not exist: /no/such/folder"},
      {{"--scenario", "/no/such.scenario"}, "--scenario: File does not exist: /no/such.scenario"},
      {{"--scenario"}, "--scenario"},
      {{"--ads", "sometimes"}, "--ads: sometimes not in {fill,fail}"},
      {{"--autoplay", "11"}, "--autoplay: must be \"all\" or levels 1 to 10 (3, or 1,3,5), got \"11\""},
      {{"--autoplay", "all", "--frames", "3"}, "--frames excludes --autoplay"},
      {{"--ad-latency", "-1"}, "--ad-latency: must be a finite number, 0 or more, got -1"},
      {{"--frame", "3"}, "there is no option --frame (did you mean \"--frames\"?)"},
      {{"--headles"}, "there is no option --headles (did you mean \"--headless\"?)"},
      {{"--frame-time=0.1", "--sene=Gameplay"}, "there is no option --sene (did you mean \"--scene\" or \"--seed\"?)"},
      {{"--wings"}, "there is no option --wings\n"},
      {{"--frames", "3", "4"}, "not expected: \"4\" (every value follows its option, as in --frames 3)"},
  };
  // Set up before the first run, so that the check after the loop speaks for all the cases
  // together.
  const PlayerHome home;
  for (const auto& c : cases) {
    const auto run = runSkyguard(c.args);
    EXPECT_EQ(run.code, 2) << c.says;
    EXPECT_TRUE(has(run.err, "skyguard: " + c.says)) << "wanted \"" << c.says << "\" in: " << run.err;
    EXPECT_TRUE(has(run.err, "skyguard --help")) << run.err;
    // An empty log shows that the refusal came before the game had started and logged anything.
    EXPECT_EQ(run.log, "") << "nothing ran: " << c.says;
  }
  EXPECT_TRUE(home.untouched());
}

TEST(CommandLineTest, HelpListsEveryOptionAndExits0) {
  const auto run = runSkyguard({"--help"});
  EXPECT_EQ(run.code, 0);
  for (const char* option : {"--headless", "--scene", "--frames", "--seconds", "--frame-time", "--data-dir", "--content",
                             "--scenario", "--allow-no-expectations", "--check-content", "--ads", "--ad-latency", "--window",
                             "--screenshot", "--at"})
    EXPECT_TRUE(has(run.out, option)) << option;
}

// The ad network's fill and latency from the command line, for that run only: the same file
// passes with --ads fail and fails on the scene's own setting (loads fill) in the next run.
TEST(CommandLineTest, AdsFailMakesEveryLoadFailForThatRunOnly) {
  ContentFiles files;
  // The scenario advances 0.2 s after its two frames, longer than the 0.1 s latency given below,
  // so the failed load has been reported by the time the log is searched.
  const std::string scenario = files
                                   .write("ads.scenario",
                                          "load Gameplay\nframes 2\nadvance 0.2\n"
                                          "expect log \"HandleInterstitialFailedToLoad event received with message: No fill\"\n")
                                   .string();
  EXPECT_EQ(runSkyguard({"--headless", "--ads", "fail", "--ad-latency", "0.1", "--scenario", scenario}).code, 0);
  // This second run uses the same file without --ads. It fails because the "No fill" line is
  // missing, which shows that the first run's choice was not carried over within the process.
  EXPECT_EQ(runSkyguard({"--headless", "--scenario", scenario}).code, 1);
}

TEST(CommandLineTest, PlayingWithNoDisplaySaysSoAndACountedRunDrawsOffscreen) {
  ContentFiles data;
  // No display, whatever the machine running the tests has.
  EnvironmentVariable driver("SDL_VIDEODRIVER", "offscreen");
  EnvironmentVariable display("DISPLAY", nullptr);
  EnvironmentVariable wayland("WAYLAND_DISPLAY", nullptr);
  // With neither a frame count nor --headless the run needs a window. The arguments themselves are
  // valid, so the code is 1 and not 2.
  const auto open = runSkyguard({"--data-dir", data.dir().string()});
  EXPECT_EQ(open.code, 1);
  EXPECT_TRUE(has(open.err, "there is no display to open a window on")) << open.err;
  EXPECT_TRUE(has(open.err, "--headless")) << "it says what to do instead";

  // A run with an end needs no one to watch it, so it goes on without a display. 0.1 s at 60
  // frames a second makes the 6 frames expected below.
  const auto counted = runSkyguard({"--seconds", "0.1", "--data-dir", data.dir().string()});
  EXPECT_EQ(counted.code, 0) << counted.err << counted.log;
  EXPECT_TRUE(has(counted.out, "playing \"Splash\" drawn offscreen, for 6 frames")) << counted.out;
}

// A run says what it plays and, at its end, what it ran.
TEST(CommandLineTest, PlaysTheSceneGivenByNameOrIndexAndSaysWhatItRan) {
  ContentFiles data;
  // Game time is frames times frame length: 3 / 60 = 0.05 s, and 0.1 s asks for 6 frames. With
  // --frame-time 0.5, one second takes only 2 frames. An index given to --scene counts from 0 in
  // the build list, so 2 is Gameplay.
  const struct {
    std::vector<std::string> args;
    const char* starts;
    const char* ran;
  } cases[] = {
      {{"--frames", "3"}, "playing \"Splash\" headless, for 3 frames", "ran 3 frames, 0.05 s of game time, ending in \"Splash\""},
      {{"--scene", "2", "--frames", "3"}, "playing \"Gameplay\" headless, for 3 frames", "ending in \"Gameplay\""},
      {{"--scene", "Main_Menu", "--seconds", "0.1"}, "playing \"Main_Menu\" headless, for 6 frames",
       "ran 6 frames, 0.10 s of game time, ending in \"Main_Menu\""},
      {{"--scene", "0", "--seconds", "1", "--frame-time", "0.5"}, "playing \"Splash\" headless, for 2 frames",
       "ran 2 frames, 1.00 s of game time"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"--headless", "--data-dir", data.dir().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = runSkyguard(args);
    EXPECT_EQ(run.code, 0) << run.err << run.log;
    // The newline ends the match right after the frame count, so an added remark on that line
    // would fail. The closing line is matched without one, since some cases give only a part of
    // it.
    EXPECT_TRUE(has(run.out, std::string("skyguard: ") + c.starts + "\n")) << run.out;
    EXPECT_TRUE(has(run.out, std::string(c.ran))) << run.out;
    EXPECT_FALSE(has(run.out, "there is no window")) << "--headless asks for it, so nothing to explain";
  }
  // The settings file in the folder given shows that --data-dir was really used for the player's
  // data.
  EXPECT_TRUE(std::filesystem::exists(data.dir() / "settings.db"));
}

TEST(CommandLineTest, AStartSceneWithFaultsExitsWith1AndSaysWhy) {
  ContentFiles files;
  const auto content = files.copyFrom(defaultContentDir(), "content");
  // The scene's name can be found, because its file exists, so the arguments pass and the failure
  // comes from loading. That is why the code is 1 here, while an unknown scene name gives 2.
  files.write("content/scenes/Broken.json", R"({"objects": [{"name": "A", "nmae": "B"}]})");
  const auto run = runSkyguard({"--headless", "--content", content.string(), "--scene", "Broken", "--frames", "1",
                                "--data-dir", (files.dir() / "data").string()});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(has(run.err, "skyguard: cannot start, scene \"Broken\" did not load")) << run.err;
  // The log gives the file and then a JSON pointer to the misspelt key: the first object's "nmae",
  // hence /objects/0/nmae.
  EXPECT_TRUE(has(run.log, "error: cannot load scene \"Broken\": " + (content / "scenes/Broken.json").string() +
                               ": /objects/0/nmae: unknown key \"nmae\""))
      << run.log;
}

// The starting point for the test below: with no faults in the shipped content, those listed there
// come from its own edits.
TEST(CommandLineTest, CheckContentPassesOnTheShippedContent) {
  const auto run = runSkyguard({"--check-content"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(has(run.out, "no faults")) << run.out;
}

// Points a reference of the hero's Level5Complete at an object that is not there, and gives
// the environment template a shape that does not exist: both are listed, with file and pointer.
TEST(CommandLineTest, CheckContentFailsOnACopyWithABrokenReferenceAndListsEveryFault) {
  ContentFiles files;
  const auto content = files.copyFrom(defaultContentDir(), "content");
  const std::string scene = "content/scenes/Gameplay/Hero.json";
  auto doc = nlohmann::json::parse(files.read(scene));
  // Doubles as the sign that the component was found: the outer loop ends once it is filled. It is
  // built from the indices met, so the test still holds when objects or components are moved
  // within the file; object 3 with component 5 would give
  // /objects/3/components/5/fields/FPickCube.
  std::string pointer;
  for (std::size_t o = 0; o < doc["objects"].size() && pointer.empty(); ++o) {
    auto& components = doc["objects"][o]["components"];
    for (std::size_t c = 0; c < components.size(); ++c)
      if (components[c]["type"] == "Level5Complete") {
        components[c]["fields"]["FPickCube"] = "/Gameplay/L2/FPickCub";
        pointer = "/objects/" + std::to_string(o) + "/components/" + std::to_string(c) + "/fields/FPickCube";
      }
  }
  // Stops here if there was nothing to break, since the expectations below would otherwise fail
  // for a reason that is hard to see.
  ASSERT_FALSE(pointer.empty()) << "the hero's part has no Level5Complete on a root object";
  files.write(scene, doc.dump(2));
  auto environment = nlohmann::json::parse(files.read("content/templates/Environment.json"));
  // The indices here are the same as in the pointer expected below; if the template's first child
  // or its first component changes, both have to change together.
  environment["object"]["children"][0]["components"][0]["fields"]["primitive"] = "blob";
  files.write("content/templates/Environment.json", environment.dump(2));

  const auto run = runSkyguard({"--check-content", "--content", content.string()});
  EXPECT_EQ(run.code, 1);
  // The reference is reported twice over: by its place in the file and by the object and field
  // that hold it. The path is followed as far as it exists, so the message can name /Gameplay/L2
  // as the last object found and "FPickCub" as the missing child.
  EXPECT_TRUE(has(run.err, (content / "scenes/Gameplay/Hero.json").string() + ": " + pointer +
                               ": /Hero, Level5Complete.FPickCube: no object at path \"/Gameplay/L2/FPickCub\": "
                               "/Gameplay/L2 has no child \"FPickCub\""))
      << run.err;
  // Only the place is expected, not the reason, so the wording for an unknown shape may change
  // freely.
  EXPECT_TRUE(has(run.err, (content / "templates/Environment.json").string() +
                               ": /object/children/0/components/0/fields/primitive:"))
      << run.err;
  // The copy is of the real content, whose number of scenes and templates grows.
  EXPECT_TRUE(has(run.err, " faults in 3 scenes and ")) << run.err;
}


// Does nothing on purpose: merely having a handler replaces the default action of SIGINT, which
// would end the process. C linkage is what std::signal's handler type portably calls for.
extern "C" void ignoreInterrupt(int) {}

// Ctrl-C ends a scenario run after the frame it arrives in, says where, and runs no more files.
TEST(CommandLineTest, CtrlCStopsAScenarioRunAfterTheCurrentFrameAndExits130) {
  ContentFiles files;
  files.write("content/scenes/Empty.json", R"({"objects": [{"name": "A"}]})");
  // Nine million frames keep the run busy until the signal arrives, so it is not over before the
  // first press, 20 ms after the thread starts.
  const std::string longRun = files.write("long.scenario", "frames 9000000\nexpect scene Empty\n").string();
  const std::string next = files.write("next.scenario", "expect scene Empty\n").string();
  // Until the run has its own handler in place, an early Ctrl-C must not end the test runner;
  // so it is pressed again and again until the run ends.
  const auto previous = std::signal(SIGINT, ignoreInterrupt);
  // Atomic because this thread writes it while the presser reads it.
  std::atomic<bool> done{false};
  std::thread presser([&done] {
    while (!done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      // Asks again after the sleep, so that a run which ended meanwhile is usually not followed by
      // another press.
      if (!done) std::raise(SIGINT);
    }
  });
  const auto run = runSkyguard({"--headless", "--content", (files.dir() / "content").string(), "--scene", "Empty",
                                "--scenario", longRun, next});
  done = true;
  // Joined before the old handler is put back: a press may still be on its way after done is set,
  // and with the default action restored it would end the test runner.
  presser.join();
  std::signal(SIGINT, previous);
  // 128 plus SIGINT's number 2, the shell's convention for a program ended by Ctrl-C.
  EXPECT_EQ(run.code, 130);
  EXPECT_TRUE(has(run.out, "cannot be done: stopped after frame ")) << run.out;
  EXPECT_TRUE(has(run.out, "skyguard: stopped by Ctrl-C in " + longRun + "; 1 file not run")) << run.out;
  // The second file is counted as not run, and no result line starting with its name may appear.
  EXPECT_FALSE(has(run.out, next + ":")) << run.out;
}

}  // namespace
}  // namespace sky::test
