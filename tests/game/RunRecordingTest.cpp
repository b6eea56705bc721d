/*
 * Saves a recording, loads it back and checks that nothing was lost, then tries recordings that
 * are cut, damaged or marked with another format. Most tests start from sample(), and several
 * depend on the order and frame numbers of its events. Files of other formats are made by
 * overwriting the byte right after the heading text. The last test covers contentHash, which tells
 * whether a content folder is still the same.
 */
#include "game/RunRecording.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/scene/ContentFiles.h"

namespace sky::test {
namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Fields that a kind does not use keep their defaults, and the round trip compares those as well.
RecordedEvent event(std::uint64_t frame, InputEvent::Kind kind, bool between = false) {
  RecordedEvent r;
  r.frame = frame;
  r.betweenFrames = between;
  r.event.kind = kind;
  return r;
}

// The values would show a slip in saving: a negative setting, hashes wider than a byte, a key name
// and a step argument with a space in them, and fractions such as -0.375 that a float holds
// exactly.
RunRecording sample() {
  RunRecording rec;
  rec.commandLine = {"--record", "run.skyrec", "--ads", "fail"};
  rec.startScene = "Splash";
  rec.fixedStep = 0.02;
  rec.screenWidth = 1280;
  rec.screenHeight = 720;
  rec.contentHash = 0x0123456789abcdefull;
  rec.startSettings = {{"Levels", 3}, {"Secore", -7}, {"Car2", 1}};
  rec.seed = 99;
  rec.playsOnAfterQuit = true;
  // Five times, matching the end at frame 5. The lone 0.0213 splits the equal ones into a run of
  // three and a run of one.
  rec.frameTimes = {1.0 / 60, 1.0 / 60, 1.0 / 60, 0.0213, 1.0 / 60};
  auto down = event(1, InputEvent::Kind::FingerDown);
  down.event.finger = InputEvent::kMouseFinger;
  down.event.position = {12.5f, 700.25f};
  auto key = event(3, InputEvent::Kind::KeyDown, true);
  key.event.name = "Left Shift";
  auto axis = event(4, InputEvent::Kind::PadAxis);
  axis.event.axis = 3;
  axis.event.value = -0.375f;
  auto resized = event(5, InputEvent::Kind::Resized);
  resized.event.position = {800, 600};
  RecordedEvent step;
  step.frame = 3;
  step.betweenFrames = true;
  step.step = {"set", "/Canvas/Label", "Text", "text", "two words"};
  // Kept in order of time. The step stands at index 3, where the format 1 test removes it, so an
  // event added before it would shift that index.
  rec.events = {event(0, InputEvent::Kind::FocusLost, true), down, key, step, axis, resized};
  rec.end = RunEnd{5, "Gameplay", 0xfeedull, 0xbeefull};
  return rec;
}

TEST(RunRecordingTest, ReadsBackExactlyWhatWasSaved) {
  ContentFiles dir;
  const auto file = dir.dir() / "run.skyrec";
  const RunRecording rec = sample();
  rec.save(file);
  const RunRecording back = RunRecording::load(file);
  EXPECT_EQ(back.commandLine, rec.commandLine);
  EXPECT_EQ(back.startScene, rec.startScene);
  EXPECT_EQ(back.fixedStep, rec.fixedStep);
  EXPECT_EQ(back.screenWidth, 1280);
  EXPECT_EQ(back.screenHeight, 720);
  EXPECT_EQ(back.contentHash, rec.contentHash);
  EXPECT_EQ(back.startSettings, rec.startSettings);
  EXPECT_EQ(back.seed, 99u);
  EXPECT_TRUE(back.playsOnAfterQuit);
  EXPECT_EQ(back.frameTimes, rec.frameTimes);  // exact bits, runs of one value kept once
  // Fatal on purpose: with fewer events read back, the loop below would index past the end.
  ASSERT_EQ(back.events.size(), rec.events.size());
  for (std::size_t i = 0; i < rec.events.size(); ++i) {
    const auto& a = rec.events[i];
    const auto& b = back.events[i];
    EXPECT_EQ(b.frame, a.frame);
    EXPECT_EQ(b.betweenFrames, a.betweenFrames);
    EXPECT_EQ(b.event.kind, a.event.kind);
    EXPECT_EQ(b.event.finger, a.event.finger);
    EXPECT_EQ(b.event.position, a.event.position);
    EXPECT_EQ(b.event.name, a.event.name);
    EXPECT_EQ(b.event.axis, a.event.axis);
    EXPECT_EQ(b.event.value, a.event.value);
    EXPECT_EQ(b.step, a.step);
  }
  ASSERT_TRUE(back.end);
  EXPECT_EQ(back.end->scene, "Gameplay");
  EXPECT_EQ(back.end->sceneHash, 0xfeedull);
  EXPECT_EQ(back.end->storeHash, 0xbeefull);
}

TEST(RunRecordingTest, ACutEndsAfterItsFrameWithoutAnEnd) {
  // Of the six events, those of frames 0 and 1 remain. The key and the step lie between frames 3
  // and 4, and the last two belong to frames 4 and 5.
  const RunRecording cut = sample().cutAfter(3);
  EXPECT_EQ(cut.frameTimes.size(), 3u);
  EXPECT_FALSE(cut.end);
  // Frame 3's step-1 input stays; what came between frames 3 and 4 happened after the cut.
  ASSERT_EQ(cut.events.size(), 2u);
  EXPECT_EQ(cut.events.back().event.kind, InputEvent::Kind::FingerDown);
}

TEST(RunRecordingTest, AFileItCannotReadIsRefusedWithTheReason) {
  ContentFiles dir;
  const auto good = dir.dir() / "good.skyrec";
  sample().save(good);
  const std::string bytes = ContentFiles::readFile(good);
  // The heading is 23 characters long with its line break, so the format number is at index 23.
  const std::size_t formatAt = std::string("skyguard run recording\n").size();
  std::string newer = bytes;
  newer[formatAt] = 3;
  // Format 1 had no scenario steps: one there is damage.
  std::string older = bytes;
  older[formatAt] = 1;
  const struct {
    std::string name;
    std::string bytes;
    std::string says;
  } cases[] = {
      {"text.skyrec", "frames 10\n", "not a recording of a Skyguard run"},
      {"newer.skyrec", newer, "a recording of format 3, and this build reads formats 1 to 2: it was made by a newer build"},
      {"older.skyrec", older, "an event of unknown kind"},
      {"short.skyrec", bytes.substr(0, bytes.size() / 2), "cut short"},
      {"longer.skyrec", bytes + "x", "more bytes after the end of the recording"},
  };
  for (const auto& c : cases) {
    const auto file = dir.dir() / c.name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before load opens it.
    std::ofstream(file, std::ios::binary) << c.bytes;
    try {
      RunRecording::load(file);
      // Not fatal, so the remaining cases still run. An exception of another type is not caught
      // here and fails the test.
      ADD_FAILURE() << c.name << " was read";
    } catch (const RecordingError& e) {
      EXPECT_TRUE(has(e.what(), c.says)) << e.what();
      // The message has to name the file as well as the reason.
      EXPECT_TRUE(has(e.what(), file.string())) << e.what();
    }
  }
}

TEST(RunRecordingTest, AFormatOneFileIsStillRead) {
  ContentFiles dir;
  const auto file = dir.dir() / "old.skyrec";
  RunRecording rec = sample();
  // Left in, the step would have the file refused, as the older.skyrec case above shows.
  rec.events.erase(rec.events.begin() + 3);  // format 1 has no steps
  rec.save(file);
  std::string bytes = ContentFiles::readFile(file);
  // Only the format number changes. The rest stays as save wrote it, so this also holds the two
  // formats to the same layout for everything but steps.
  bytes[std::string("skyguard run recording\n").size()] = 1;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  const RunRecording back = RunRecording::load(file);
  EXPECT_EQ(back.events.size(), rec.events.size());
  ASSERT_TRUE(back.end);
  EXPECT_EQ(back.end->sceneHash, 0xfeedull);
}

TEST(RunRecordingTest, TheContentHashChangesWithAnyFileAndOnlyThen) {
  ContentFiles a;
  a.write("scenes/A.json", R"({"objects": []})");
  a.write("project.json", "{}");
  const auto first = contentHash(a.dir());
  EXPECT_EQ(contentHash(a.dir()), first);
  // The added space leaves the JSON's meaning as it was, so the hash has to follow the bytes and
  // not the parsed content.
  a.write("scenes/A.json", R"({"objects": [] })");
  const auto edited = contentHash(a.dir());
  EXPECT_NE(edited, first);
  // An empty file brings no bytes of content, so its presence alone has to change the hash.
  a.write("scenes/B.json", "");
  EXPECT_NE(contentHash(a.dir()), edited);
}

}  // namespace
}  // namespace sky::test
