// Recorded runs played again, headless and in the offscreen window, through the command line.
#include <gtest/gtest.h>

#include "game/GameSetup.h"
#include "game/RunRecording.h"
#include "tests/engine/scene/ContentFiles.h"
#include "tests/game/SkyguardRun.h"
#include "tests/support/EnvironmentVariable.h"

namespace sky::test {
namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string endOf(const RunRecording& rec) {
  return "scene hash " + hashText(rec.end->sceneHash) + ", stored settings hash " + hashText(rec.end->storeHash);
}

class RunReplayTest : public ::testing::Test {
 protected:
  // The bot plays level 1 from the splash screen on, through the menus, to its win.
  void SetUp() override {
    file = dir.dir() / "run.skyrec";
    const auto made = runSkyguard({"--autoplay", "1", "--headless", "--record", file.string()});
    ASSERT_EQ(made.code, 0) << made.out << made.err;
    rec = RunRecording::load(file);
    ASSERT_TRUE(rec.end);
    ASSERT_GT(rec.events.size(), 100u);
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
  EnvironmentVariable driver("SDL_VIDEODRIVER", "offscreen");
  // A small window, drawn in software: the game still sees the recorded screen.
  const auto run = runSkyguard({"--replay", file.string(), "--window", "64x64"});
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(has(run.out, "in a window: " + ended)) << run.out;

  const auto shot = (dir.dir() / "at.png").string();
  const auto until = runSkyguard({"--replay", file.string(), "--until", "300", "--screenshot", shot});
  EXPECT_EQ(until.code, 0) << until.err;
  EXPECT_TRUE(has(until.out, "saved " + shot + " at frame 300")) << until.out;
  EXPECT_TRUE(std::filesystem::file_size(shot) > 0);
}

TEST_F(RunReplayTest, AnotherEndIsReportedAndFails) {
  rec.end->sceneHash ^= 1;
  rec.save(file);
  const auto run = runSkyguard({"--replay", file.string(), "--headless"});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(has(run.err, "the replay ended elsewhere than the recorded run")) << run.err;
}

TEST_F(RunReplayTest, ARecordingFromOtherContentIsRefused) {
  const auto content = dir.copyFrom(defaultContentDir(), "content");
  dir.write("content/project.json", ContentFiles::readFile(content / "project.json") + "\n");
  const auto run = runSkyguard({"--replay", file.string(), "--headless", "--content", content.string()});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(has(run.err, "cannot replay " + file.string() + ": the recording was made from other content"))
      << run.err;
}

TEST(RunRecordTest, AHeadlessPlayReplaysToTheSameEnd) {
  ContentFiles dir;
  const auto file = (dir.dir() / "play.skyrec").string();
  const PlayerHome home;
  const auto made = runSkyguard({"--headless", "--frames", "400", "--frame-time", "0.02", "--record", file});
  ASSERT_EQ(made.code, 0) << made.err;
  EXPECT_TRUE(has(made.out, "recorded the run in " + file)) << made.out;
  const auto run = runSkyguard({"--replay", file, "--headless"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(has(run.out, "in \"Main_Menu\" at frame 400")) << run.out;
  EXPECT_TRUE(has(run.out, "the same end as recorded")) << run.out;
}

}  // namespace
}  // namespace sky::test
