// Recorded runs played again, headless and in the offscreen window, through the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "game/GameSetup.h"
#include "game/RunRecorder.h"
#include "game/RunRecording.h"
#include "tests/engine/scene/ContentFiles.h"
#include "tests/game/SkyguardRun.h"
#include "tests/support/EnvironmentVariable.h"

namespace sky::test {
namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Reads rec.end without checking it, so call it only on a recording known to hold an end; SetUp
// asserts that before its call.
std::string endOf(const RunRecording& rec) {
  return "scene hash " + hashText(rec.end->sceneHash) + ", stored settings hash " + hashText(rec.end->storeHash);
}

class RunReplayTest : public ::testing::Test {
 protected:
  // The bot plays level 1 from the splash screen on, through the menus, to its win.
  void SetUp() override {
    // gtest builds a new fixture for each test, so every test records its own run and may
    // overwrite or damage this file without touching another test's.
    file = dir.dir() / "run.skyrec";
    const auto made = runSkyguard({"--autoplay", "1", "--headless", "--record", file.string()});
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use rec and
    // *rec.end without checking them again.
    ASSERT_EQ(made.code, 0) << made.out << made.err;
    rec = RunRecording::load(file);
    ASSERT_TRUE(rec.end);
    // Guards against a recording that has an end but next to no input, which would replay to the
    // same end and prove little.
    ASSERT_GT(rec.events.size(), 100u);
    // Builds the text that both kinds of replay must print after their prefix, for instance: in
    // "Gameplay" at frame N: scene hash H, stored settings hash S. The tests put "headless: " or
    // "in a window: " in front, so scene, frame and both hashes are compared in one search.
    ended = "in \"" + rec.end->scene + "\" at frame " + std::to_string(rec.end->frame) + ": " + endOf(rec);
  }

  ContentFiles dir;
  std::filesystem::path file;
  RunRecording rec;
  std::string ended;
};

TEST_F(RunReplayTest, HeadlessEndsWithTheRecordedHashes) {
  EXPECT_EQ(rec.end->scene, "Gameplay");
  EXPECT_EQ(rec.startSettings.size(), 0u) << "the bot starts from a fresh data folder";
  const auto run = runSkyguard({"--replay", file.string(), "--headless"});
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(has(run.out, "headless: " + ended)) << run.out;
  EXPECT_TRUE(has(run.out, "the same end as recorded")) << run.out;
}

TEST_F(RunReplayTest, InTheWindowEndsWithTheRecordedHashesAndStopsWhereAsked) {
  // SDL reads this variable when its video starts, so it has to be set before the first run, and
  // it stays set for the second one too.
  EnvironmentVariable driver("SDL_VIDEODRIVER", "offscreen");
  // A small window, drawn in software: the game still sees the recorded screen.
  const auto run = runSkyguard({"--replay", file.string(), "--window", "64x64"});
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(has(run.out, "in a window: " + ended)) << run.out;

  const auto shot = (dir.dir() / "at.png").string();
  // The replay stops at frame 300, well before the recorded end, so success here is exit code 0
  // and a saved picture, not matching end hashes.
  const auto until = runSkyguard({"--replay", file.string(), "--until", "300", "--screenshot", shot});
  EXPECT_EQ(until.code, 0) << until.err;
  EXPECT_TRUE(has(until.out, "saved " + shot + " at frame 300")) << until.out;
  EXPECT_TRUE(std::filesystem::file_size(shot) > 0);
}

// Where two builds part: every object with its own hash and position, the same on each run.
TEST_F(RunReplayTest, ObjectsListsEachObjectWithItsHashAndPosition) {
  const auto once = runSkyguard({"--replay", file.string(), "--headless", "--until", "400", "--objects"});
  ASSERT_EQ(once.code, 0) << once.err;
  // The same arguments a second time: a hash or position that depended on addresses, timing or
  // unordered containers would show as a difference between the two lists.
  const auto again = runSkyguard({"--replay", file.string(), "--headless", "--until", "400", "--objects"});
  // Keeps just the lines that begin with "/", which are the object paths, and drops the rest of
  // the output. The rfind from position 0 can match only at the start of the line.
  const auto objectLines = [](const std::string& text) {
    std::string lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("/", 0) == 0) lines += line + "\n";
    return lines;
  };
  const std::string listed = objectLines(once.out);
  // The newline in front means /Hero must begin a line and not be the first one listed; the space
  // behind it keeps a longer name such as /Hero2 from matching.
  EXPECT_TRUE(has(listed, "\n/Hero ")) << listed;
  EXPECT_TRUE(has(listed, " at ")) << listed;
  EXPECT_EQ(objectLines(again.out), listed);
}

TEST_F(RunReplayTest, AnotherEndIsReportedAndFails) {
  // Flipping the lowest bit is certain to give another hash (6 becomes 7, 7 becomes 6), while the
  // input and the content hash stay as recorded. The replay therefore plays the same run and can
  // differ from the file only in its end.
  rec.end->sceneHash ^= 1;
  rec.save(file);
  const auto run = runSkyguard({"--replay", file.string(), "--headless"});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(has(run.err, "the replay ended elsewhere than the recorded run")) << run.err;
}

TEST_F(RunReplayTest, ARecordingFromOtherContentIsRefused) {
  const auto content = dir.copyFrom(defaultContentDir(), "content");
  // A newline after the JSON leaves its meaning as it was and changes only the bytes. That is
  // enough to make it other content, so the refusal does not depend on whether the game would play
  // differently. Only the copy is edited, never the default content.
  dir.write("content/project.json", ContentFiles::readFile(content / "project.json") + "\n");
  const auto run = runSkyguard({"--replay", file.string(), "--headless", "--content", content.string()});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(has(run.err, "cannot replay " + file.string() + ": the recording was made from other content"))
      << run.err;
}

// A kept regression after the content changed: its input is played on the new content and the
// file written again with that content's hash and end, which then replay; the old content is
// refused from then on.
TEST_F(RunReplayTest, ARerecordPlaysTheInputOnTheContentAsItIsNow) {
  const auto content = dir.copyFrom(defaultContentDir(), "content");
  dir.write("content/project.json", ContentFiles::readFile(content / "project.json") + "\n");
  // Without --rerecord this edited copy would be refused, as in the test above. With it the input
  // is played anyway and the file is replaced.
  const auto again = runSkyguard({"--replay", file.string(), "--headless", "--rerecord", "--content", content.string()});
  ASSERT_EQ(again.code, 0) << again.out << again.err;
  // The end is still the one from SetUp, because the added newline changes the content hash but
  // nothing in how the level plays.
  EXPECT_TRUE(has(again.out, "recorded " + file.string() + " again from this content: " + ended)) << again.out;
  const RunRecording back = RunRecording::load(file);
  EXPECT_EQ(back.contentHash, contentHash(content));
  // rec still holds the recording as loaded before the file was rewritten, so this shows that no
  // input was lost or added on the way.
  EXPECT_EQ(back.events.size(), rec.events.size());
  const auto run = runSkyguard({"--replay", file.string(), "--headless", "--content", content.string()});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(has(run.out, "the same end as recorded")) << run.out;
  // No --content, so this replay uses the default content the file was first made from, which no
  // longer matches the hash now stored in it.
  const auto old = runSkyguard({"--replay", file.string(), "--headless"});
  EXPECT_EQ(old.code, 1);
  EXPECT_TRUE(has(old.err, "made from other content")) << old.err;
}

TEST(RunRecordTest, AHeadlessPlayReplaysToTheSameEnd) {
  ContentFiles dir;
  const auto file = (dir.dir() / "play.skyrec").string();
  const PlayerHome home;
  // 400 frames of 0.02 s are 8 s of game time without any input, which is enough to arrive in
  // Main_Menu, where the replay is expected to end.
  const auto made = runSkyguard({"--headless", "--frames", "400", "--frame-time", "0.02", "--record", file});
  ASSERT_EQ(made.code, 0) << made.err;
  EXPECT_TRUE(has(made.out, "recorded the run in " + file)) << made.out;
  // Neither the number of frames nor the frame time is given here, so reaching frame 400 with the
  // same hashes means both came from the recording.
  const auto run = runSkyguard({"--replay", file, "--headless"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(has(run.out, "in \"Main_Menu\" at frame 400")) << run.out;
  EXPECT_TRUE(has(run.out, "the same end as recorded")) << run.out;
}

// A scenario's steps that are not input (a stored setting, a load, a field set, a handler
// called, a contact, a button pressed) are in its recording and replayed at their frame.
TEST(RunRecordTest, AScenarioReplaysToTheSameEndWithItsSteps) {
  ContentFiles dir;
  // The scenario mixes steps with real input: the key lines are input, the others up to the
  // expectation are steps. The frames and advance lines between them give the steps different
  // frame numbers, which the list of expected steps below relies on.
  const auto scenario = dir.write("level2.scenario", R"(pref Levels 2
pref Secore 100
load Gameplay
frames 1
set /AdsManager AdNetwork fill false
frames 1
press /LevelManager/CutScene2/SkipCanvas/Skip
frames 1
press /InstructionCanvas/isntruction_penal/OK
frames 1
axis Vertical 1
advance 0.5
key down Space
frames 5
key up Space
axis Vertical 0
call /HUD Game_Play OnClickFunction pause
frames 3
call /HUD Game_Play OnClickFunction pause
contact enter /Hero /Gameplay/L2/FireVolume
advance 2.5
expect active /HUD/failPenal true
)");
  const auto file = dir.dir() / "scenario.skyrec";
  const auto made = runSkyguard({"--scenario", scenario.string(), "--headless", "--record", file.string()});
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  const RunRecording rec = RunRecording::load(file);
  ASSERT_TRUE(rec.end);
  EXPECT_EQ(rec.startScene, "") << "the scenario loads its first scene itself";
  std::vector<std::string> steps;
  // Events with an empty step are plain input and are skipped; for the others the first word is
  // the command.
  for (const auto& e : rec.events)
    if (!e.step.empty()) steps.push_back(e.step.front() + "@" + std::to_string(e.frame));
  // The frames follow from the scenario: four times "frames 1" lead to axis@4, "advance 0.5" adds
  // 30 frames at 60 a second and "frames 5" adds 5, so the axis goes back at 39. Three frames
  // later come the second call and the contact, at 42. The keys are missing because they are
  // recorded as input.
  EXPECT_EQ(steps, (std::vector<std::string>{"pref@0", "pref@0", "load@0", "set@1", "press@2", "press@3", "axis@4",
                                             "axis@39", "call@39", "call@42", "contact@42"}));
  const std::string ended = endLine(*rec.end);
  EXPECT_TRUE(has(made.out, "recorded the run in " + file.string() + ": " + ended)) << made.out;

  const auto run = runSkyguard({"--replay", file.string(), "--headless"});
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(has(run.out, "headless: " + ended)) << run.out;

  // Without its contact the run ends elsewhere: the steps are what the replay played.
  RunRecording noContact = rec;
  // The recorded end stays in the copy, so the replay without the contact is measured against the
  // run that had it. The empty check must come first, since input events have no step[0].
  noContact.events.erase(std::remove_if(noContact.events.begin(), noContact.events.end(),
                                        [](const RecordedEvent& e) { return !e.step.empty() && e.step[0] == "contact"; }),
                         noContact.events.end());
  noContact.save(file);
  const auto other = runSkyguard({"--replay", file.string(), "--headless"});
  EXPECT_EQ(other.code, 1);
  EXPECT_TRUE(has(other.err, "the replay ended elsewhere than the recorded run")) << other.err;

  // A step that cannot be carried out says which, and where.
  RunRecording broken = rec;
  // Starts again from the whole recording, not from the one without its contact. Word 1 of a set
  // step is the object path, so the command stays valid and fails only when the object is looked
  // up.
  for (auto& e : broken.events)
    if (!e.step.empty() && e.step[0] == "set") e.step[1] = "/NoSuchObject";
  broken.save(file);
  const auto refused = runSkyguard({"--replay", file.string(), "--headless"});
  EXPECT_EQ(refused.code, 1);
  // "after frame 1" is the frame of set@1 in the list above, so the message leads back to the
  // exact step in the scenario.
  EXPECT_TRUE(has(refused.err, "the recorded step \"set /NoSuchObject AdNetwork fill false\" after frame 1 cannot be "
                               "carried out: no object at path \"/NoSuchObject\""))
      << refused.err;
}

TEST(RunRecordTest, OneScenarioFileIsOneRecording) {
  ContentFiles dir;
  const auto a = dir.write("a.scenario", "frames 1\nexpect scene \"\"\n").string();
  // The same file given twice still counts as two runs, because the arguments are counted and not
  // the different files.
  const auto run = runSkyguard({"--scenario", a, a, "--headless", "--record", (dir.dir() / "r.skyrec").string()});
  EXPECT_EQ(run.code, 1);
  // Both outputs are joined, so the test does not fix which of them carries the message.
  EXPECT_TRUE(has(run.out + run.err, "--record records one run: give it one scenario file, not 2")) << run.out;
}

}  // namespace
}  // namespace sky::test
