/*
 * Writes short scenario files, runs them headless through the command line and checks the exit
 * code and the printed report. Most tests go through play(), which puts the given lines on a small
 * scene made by the fixture; the first test uses the game's own scenes instead. The reports name
 * file and line, so the position of a line inside a test's text is part of what is checked.
 * Settings are read back through StoredSettings once the run is over, to show what reached the
 * disk.
 */
#include "game/ScenarioRunner.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/StoredSettings.h"
#include "tests/engine/scene/ContentFiles.h"
#include "tests/game/SkyguardRun.h"

namespace sky::test {
namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A small scene for the commands: colliders that report contacts, a button bound to a handler
// that logs, a hidden button, an inactive volume, a text.
class ScenarioRunnerTest : public ::testing::Test {
 protected:
  ScenarioRunnerTest() {
    // Each object stands for one case. Probe and Wall both have a collider and a FieldSample that
    // can log, Closed has a collider but is inactive, and Plain has neither collider nor Button.
    // Inner is active itself under the inactive Shut, and Hidden is a Button that cannot be
    // pressed. Giving Plain a component or activating Closed would take the ground from the
    // refusal tests below.
    files.write("content/scenes/Test.json", R"({"objects": [
      {"name": "Probe", "components": [{"type": "FieldSample"}, {"type": "SphereCollider", "fields": {"isTrigger": true}}]},
      {"name": "Wall", "components": [{"type": "BoxCollider"}, {"type": "FieldSample"}]},
      {"name": "Closed", "active": false, "components": [{"type": "BoxCollider"}]},
      {"name": "Plain"},
      {"name": "Shut", "active": false, "children": [{"name": "Inner"}]},
      {"name": "UI", "children": [
        {"name": "Go", "components": [{"type": "Button", "fields": {
          "onClick": [{"target": "/Probe", "component": "FieldSample", "handler": "say", "arg": "clicked"}],
          "onPress": [{"target": "/Probe", "component": "FieldSample", "handler": "say", "arg": "down"}],
          "onRelease": [{"target": "/Probe", "component": "FieldSample", "handler": "say", "arg": "up"}]}}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Button"}]},
        {"name": "Label", "components": [{"type": "Text", "fields": {"text": "Ready"}}]}
      ]}
    ]})");
  }

  // Runs the lines as a scenario on the Test scene.
  SkyguardRun play(const std::string& lines, std::vector<std::string> extra = {}) {
    // Kept in the fixture so that a test can build the expected "file:line:" text after the run.
    // Each call writes the same path again, so it always belongs to the latest scenario.
    file = files.write("test.scenario", lines).string();
    std::vector<std::string> args{"--headless", "--content", (files.dir() / "content").string(), "--scene", "Test",
                                  "--scenario", file};
    // The extra arguments come right behind the scenario path, and --scenario accepts several
    // files, so they must begin with an option or they would be taken for another scenario.
    args.insert(args.end(), extra.begin(), extra.end());
    return runSkyguard(args);
  }

  ContentFiles files;
  std::string file;
};

TEST_F(ScenarioRunnerTest, AWrongExpectationFailsWithFileLineExpectedAndFoundAndTheRunGoesOn) {
  const std::string bad = files.write("bad.scenario",
                                      "load Gameplay\n"
                                      "frames 1\n"
                                      "expect active /Gameplay/L2/FPickCube true   # hidden until the level begins\n"
                                      "expect scene Gameplay\n"
                                      "expect pref Secore 300\n")
                              .string();
  const std::string good = files.write("good.scenario", "load Splash\nframes 1\nexpect scene Splash\n").string();
  // One failed file is enough for exit code 1, although the second one passes and is reported as
  // passed.
  const auto run = runSkyguard({"--headless", "--scenario", bad, good});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(has(run.out, bad + ":3: expect active /Gameplay/L2/FPickCube true\n"
                                 "    expected: active true\n"
                                 "    found:    active false (it is active itself, but a parent is not)\n"))
      << run.out;
  EXPECT_TRUE(has(run.out, bad + ":5: expect pref Secore 300\n"
                                 "    expected: Secore = 300\n"
                                 "    found:    Secore = 0\n"))
      << run.out;
  EXPECT_TRUE(has(run.out, "FAIL " + bad + ": 2 of 3 expectations failed\n")) << run.out;
  EXPECT_TRUE(has(run.out, "PASS " + good + ": 1 expectations held")) << "each file runs on its own: " << run.out;
}

TEST_F(ScenarioRunnerTest, AnActiveMismatchSaysWhenOnlyAParentHidesTheObject) {
  const std::string note = " (it is active itself, but a parent is not)";
  struct Case {
    std::string line;
    std::string found;
  };
  // Only Inner gets the note: its own flag is on and its parent Shut is off. Closed and Shut are
  // off themselves, so there is no parent to blame, and Plain covers the opposite mismatch.
  const std::vector<Case> cases{
      {"expect active /Shut/Inner true", "active false" + note},
      {"expect active /Closed true", "active false"},
      {"expect active /Shut true", "active false"},
      {"expect active /Plain false", "active true"},
  };
  for (const Case& c : cases) {
    const auto run = play("frames 1\n" + c.line + "\n");
    EXPECT_EQ(run.code, 1) << c.line;
    // The expected value is the opposite of the found one, as every case is a mismatch. The
    // newline right after c.found matters: it makes the Closed and Shut cases fail if the note
    // were added to them as well.
    EXPECT_TRUE(has(run.out, ":2: " + c.line + "\n    expected: active " + (c.found == "active true" ? "false" : "true") +
                                 "\n    found:    " + c.found + "\n"))
        << c.line << "\n" << run.out;
  }
}

TEST_F(ScenarioRunnerTest, NumberAndVectorFieldsCompareWithinRoundingAndOtherFieldsAsText) {
  const auto run = play(
      "set /Probe FieldSample size2 [0.1,2]\n"
      "set /Probe FieldSample speed 0.3\n"
      "expect field /Probe FieldSample size2 0.1000001,2.0\n"
      "expect field /Probe FieldSample speed 0.30\n"
      "expect field /Probe FieldSample size2 0.11,2\n"
      "expect field /Probe FieldSample size2 0.1\n"
      "expect field /Probe FieldSample label \"\"\n");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(has(run.out, ":5: expect field /Probe FieldSample size2 0.11,2\n")) << run.out;
  EXPECT_TRUE(has(run.out, ":6: expect field /Probe FieldSample size2 0.1\n")) << "a vector needs all its numbers";
  EXPECT_TRUE(has(run.out, "2 of 5 expectations failed")) << run.out;
}

TEST_F(ScenarioRunnerTest, PressDownAndUpReachTheButtonInTheNextFrameLikeATouch) {
  // The first expect nolog proves that a press is only queued until a frame runs. Later down and
  // up are given before the same frame and both must arrive, in that order, because each expect
  // log starts searching behind the line the one before it matched.
  const auto run = play(
      "press /UI/Go\n"
      "expect nolog \"clicked\"\n"
      "frames 1\n"
      "expect log \"clicked\"\n"
      "down /UI/Go\n"
      "up /UI/Go\n"
      "frames 1\n"
      "expect log \"down\"\n"
      "expect log \"up\"\n"
      "expect text /UI/Label \"Ready\"\n");
  EXPECT_EQ(run.code, 0) << run.out;
}

TEST_F(ScenarioRunnerTest, ExpectLogLooksOnlyAfterTheLineThePreviousOneMatched) {
  // Matching "second" moves the search position behind the last line logged, so "first" is not
  // found although it was logged earlier. The nolog also looks only behind that position, so it
  // holds in spite of the earlier "second", and 1 of 3 fails.
  const auto run = play(
      "call /Probe FieldSample say \"first\"\n"
      "call /Probe FieldSample say \"second\"\n"
      "expect log \"second\"\n"
      "expect log \"first\"\n"
      "expect nolog \"second\"\n");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(has(run.out, file + ":4: expect log \"first\"\n"
                                  "    expected: a line \"first\" logged since the line the previous expect log matched\n"
                                  "    found:    no line logged\n"))
      << run.out;
  EXPECT_TRUE(has(run.out, "1 of 3 expectations failed")) << run.out;
}

TEST_F(ScenarioRunnerTest, ContactsReachBothPartiesAtTheNextFixedStep) {
  // The nolog right after the contact shows that it is not delivered at once. It waits for a fixed
  // step and not just for a frame, hence two frames. The exit with the inactive /Closed must be
  // accepted, while a stay with it is refused as a step that cannot be done; a refusal here would
  // stop the file and give exit code 1.
  const auto run = play(
      "contact enter /Probe /Wall\n"
      "expect nolog \"/Probe touched /Wall\"\n"
      "frames 2\n"
      "expect log \"/Probe touched /Wall\"\n"
      "expect log \"/Wall touched /Probe\"\n"
      "# Leaving is told even for a collider that is no longer active.\n"
      "contact exit /Probe /Closed\n"
      "frames 2\n");
  EXPECT_EQ(run.code, 0) << run.out;
}

TEST_F(ScenarioRunnerTest, AxisButtonAndCallReachTheGameAtOnce) {
  // There is no frames line in this scenario, so the axis, the button and the calls must all work
  // without a frame being asked for. The last three calls take the same kind of text from the file
  // and turn it into what the handler wants: a whole number, a number with a fraction and a truth
  // value.
  const auto run = play(
      "axis Horizontal 0.5\n"
      "call /Probe FieldSample reportAxis Horizontal\n"
      "expect log \"Horizontal = 0.5\"\n"
      "button Sprint down\n"
      "call /Probe FieldSample reportButton Sprint\n"
      "expect log \"Sprint down\"\n"
      "button Sprint up\n"
      "call /Probe FieldSample reportButton Sprint\n"
      "expect log \"Sprint up\"\n"
      "call /Wall FieldSample take 7\n"
      "call /Wall FieldSample scale -1.5\n"
      "call /Wall FieldSample toggle false\n"
      "expect log \"/Wall take 7\"\n"
      "expect log \"/Wall scale -1.5\"\n"
      "expect log \"/Wall toggle false\"\n");
  EXPECT_EQ(run.code, 0) << run.out;
}

TEST_F(ScenarioRunnerTest, AStepThatCannotBeDoneStopsTheFileAndSaysWhy) {
  const struct {
    const char* steps;
    const char* why;
    int line;
  } cases[] = {
      {"press /Plain\n", "/Plain has no Button", 1},
      {"press /UI/Hidden\n", "/UI/Hidden takes no input: it is not active", 1},
      {"up /UI/Nope\n", "no object at path \"/UI/Nope\": /UI has no child \"Nope\"", 1},
      {"contact enter /Probe /Plain\n", "/Plain has no collider (BoxCollider, SphereCollider, CapsuleCollider or HullCollider)", 1},
      {"contact stay /Closed /Probe\n", "/Closed: its collider is not active, so physics would report no contact", 1},
      {"call /Plain FieldSample ping\n", "/Plain has no FieldSample", 1},
      {"load Broken\nframes 3\n", "the load on line 1 failed: error: cannot load scene \"Broken\"", 2},
  };
  // Has to exist before the runs: a scene name that is not found would be reported as a mistake in
  // the file and nothing would run, as "load Tset" shows in the next test.
  files.write("content/scenes/Broken.json", R"({"objects": [{"name": "A", "tag": ""}]})");
  for (const auto& c : cases) {
    // The added expectation does two jobs. Without it the file would be refused for having no
    // expectations, and since it could never hold, "0 of 0" shows that it was not reached.
    const auto run = play(std::string(c.steps) + "expect scene Nowhere\n");
    EXPECT_EQ(run.code, 1) << c.steps;
    EXPECT_TRUE(has(run.out, file + ":" + std::to_string(c.line) + ": ")) << run.out;
    EXPECT_TRUE(has(run.out, std::string("    cannot be done: ") + c.why)) << run.out;
    EXPECT_TRUE(has(run.out, "0 of 0 expectations failed, stopped at line " + std::to_string(c.line)))
        << "the expectation after it is not run: " << run.out;
  }
}

TEST_F(ScenarioRunnerTest, MistakesInTheFileAreAllFoundBeforeAnythingRuns) {
  ContentFiles data;
  // Every line here must be caught by reading alone. "advance 1e9" is refused by its frame count:
  // 1e9 s at 60 frames a second is 6e10, past the 10000000 allowed. "1e400" is too large for a
  // double and so gets the same answer as a word. The newline that ends the NoSuchKey text makes
  // sure that no similar name is suggested.
  const struct {
    const char* line;
    const char* problem;
  } cases[] = {
      {"jump 3", "unknown command \"jump\""},
      {"frames", "usage: frames N"},
      {"frames 1.5", "N must be a whole number, 0 or more, got \"1.5\""},
      {"advance soon", "SECONDS must be a number, 0 or more, got \"soon\""},
      {"advance 1e9", "SECONDS: 1e+09 s at 0.0166667 s a frame is 6e+10 frames: a run has at most 10000000"},
      {"advance 1e400", "SECONDS must be a number, 0 or more, got \"1e400\""},
      {"frames 2000000000", "N: 2000000000 frames: a run has at most 10000000"},
      {"load 7", "no scene at build-list index 7 (the build list: 0 Splash, 1 Main_Menu, 2 Gameplay)"},
      {"load Tset", "no scene \"Tset\" (did you mean \"Test\"?); the build list: 0 Splash"},
      {"pref Levels ten", "VALUE must be a whole number that fits 32 bits, got \"ten\""},
      {"expect weather sunny", "unknown expectation \"weather\""},
      {"expect active /Probe maybe", "say true or false, got \"maybe\""},
      {"call /Probe Jetpack fly", "unknown component type \"Jetpack\""},
      {"call /Probe fieldsample ping", "unknown component type \"fieldsample\" (did you mean \"FieldSample\"?)"},
      {"call /Probe FieldSample fly", "FieldSample has no handler \"fly\""},
      {"call /Probe FieldSample take", "handler take takes integer, and none is given"},
      {"call /Probe FieldSample take many", "handler take takes integer, got \"many\""},
      {"call /Probe FieldSample ping 3", "handler ping takes no argument"},
      {"contact touch /Probe /Wall", "the contact is enter, stay or exit, got \"touch\""},
      {"button Sprint pressed", "a button goes down or up, got \"pressed\""},
      {"expect anim /Probe fly maybe", "say true or false, got \"maybe\""},
      {"expect position /Probe 1 two 3", "X, Y and Z must be numbers, got \"two\""},
      {"key down Spcae", "there is no key \"Spcae\" (did you mean \"Space\"?)"},
      {"key up NoSuchKey", "there is no key \"NoSuchKey\"\n"},
      {"touch down -1 10 10", "FINGER must be a whole number, 0 or more (-1 is the mouse's), got \"-1\""},
      {"expect log \"open", "a quote is not closed"},
  };
  // A correct line comes first, so that there is something that would leave a trace if the run
  // started in spite of the mistakes below it.
  std::string text = "pref Unlock 5\n";
  for (const auto& c : cases) text += std::string(c.line) + "\n";
  const auto run = play(text, {"--data-dir", data.dir().string()});
  EXPECT_EQ(run.code, 1);
  int line = 2;
  for (const auto& c : cases) {
    EXPECT_TRUE(has(run.out, file + ":" + std::to_string(line) + ": " + c.line + "\n    " + c.problem)) << c.line << "\n"
                                                                                                        << run.out;
    ++line;
  }
  EXPECT_TRUE(has(run.out, "FAIL " + file + ": not run, the file has mistakes")) << run.out;
  Log log;
  EXPECT_EQ(StoredSettings::open(data.dir(), log)->getInt("Unlock"), 0) << "not even the first line ran";
}

// A file that expects nothing would pass having checked nothing: it fails, unless allowed.
TEST_F(ScenarioRunnerTest, AFileWithoutExpectationsFailsUnlessAllowed) {
  // Comments and blank lines do not count, and neither do steps that only act, such as frames and
  // press. The option turns the same empty file from a failure into a pass but still says that
  // nothing was checked; a single expectation makes the option unnecessary.
  const struct {
    const char* lines;
    bool allowed;
    int code;
    const char* says;
  } cases[] = {
      {"", false, 1, ": not run, it has no expectations, so it would pass having checked nothing"},
      {"# only a comment\n\n", false, 1, ": not run, it has no expectations"},
      {"frames 2\npress /UI/Go\n", false, 1, ": not run, it has no expectations"},
      {"", true, 0, ": no expectations, so nothing was checked (allowed by --allow-no-expectations)"},
      {"frames 2\n", true, 0, ": no expectations, so nothing was checked"},
      {"frames 2\nexpect scene Test\n", false, 0, ": 1 expectations held"},
  };
  for (const auto& c : cases) {
    const auto run = play(c.lines, c.allowed ? std::vector<std::string>{"--allow-no-expectations"} : std::vector<std::string>{});
    EXPECT_EQ(run.code, c.code) << c.lines << run.out;
    EXPECT_TRUE(has(run.out, (c.code == 0 ? "PASS " : "FAIL ") + file + c.says)) << c.lines << run.out;
  }
}

TEST_F(ScenarioRunnerTest, PrefsGoToTheDataDirAndWithoutOneNothingIsWrittenAnywhere) {
  ContentFiles data;
  EXPECT_EQ(play("pref Levels 3\nexpect pref Levels 3\n", {"--data-dir", data.dir().string()}).code, 0);
  Log log;
  // Opened anew from the folder after the run has ended, so the 3 comes from disk and not from the
  // memory of the run.
  EXPECT_EQ(StoredSettings::open(data.dir(), log)->getInt("Levels"), 3);

  // Without --data-dir a scenario keeps its settings in memory: the player's own stay as they are.
  const PlayerHome home;
  // The expectation holds within the run, so the setting was really kept somewhere, and the
  // untouched player folder shows that it was not written there.
  const auto run = play("pref Levels 9\nexpect pref Levels 9\n");
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(home.untouched());
}

}  // namespace
}  // namespace sky::test
