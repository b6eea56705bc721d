/*
 * Checks what WindowPlatform passes on to its Window and what notice it shows the player. The
 * window here does no real work: it stores what it is given in public lists and reports a time
 * that the tests set by hand. A share is offered to the window first, and its answer decides
 * between the share sheet and the clipboard with a notice. The notice's end is tested by moving
 * the window's clock, so no test has to wait.
 */
#include "engine/platform/WindowPlatform.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"

namespace sky {
namespace {

// A window that only records what the platform services hand it; with or without a share
// sheet, as a phone's browser and a desktop differ.
class RecordingWindow : public Window {
 public:
  explicit RecordingWindow(bool shareSheet) : shareSheet_(shareSheet) {}

  glm::ivec2 drawableSize() const override { return {640, 360}; }
  glm::vec2 windowSize() const override { return {320.0f, 180.0f}; }
  bool visible() const override { return false; }
  void poll(std::vector<InputEvent>&) override {}
  void present() override {}
  void toggleFullscreen() override {}
  double seconds() const override { return now; }
  std::unique_ptr<AudioOutput> openAudio(Log&) override { return nullptr; }
  void setClipboard(const std::string& text) override { clipboard.push_back(text); }
  void openAddress(const std::string& address) override { opened.push_back(address); }
  // The result tells the platform whether a share sheet took the text. On false nothing is
  // recorded, and the platform falls back to the clipboard.
  bool share(const std::string& subject, const std::string& text) override {
    if (shareSheet_) shared.push_back(subject + "|" + text);
    return shareSheet_;
  }

  std::vector<std::string> clipboard, opened, shared;
  // Seconds as the platform sees them; time stands still unless a test adds to this.
  double now = 12.5;

 private:
  bool shareSheet_;
};

class WindowPlatformTest : public ::testing::Test {
 protected:
  WindowPlatformTest() { log.setEcho(false); }
  Log log;
};

TEST_F(WindowPlatformTest, AShareGoesToTheShareSheetWhereThereIsOneElseToTheClipboardWithANotice) {
  RecordingWindow phone(true);
  WindowPlatform onPhone(log, phone);
  onPhone.share("Skyguard", "Fly with me");
  EXPECT_EQ(phone.shared, (std::vector<std::string>{"Skyguard|Fly with me"}));
  EXPECT_TRUE(phone.clipboard.empty());
  EXPECT_TRUE(onPhone.noticeNow().empty()) << "the share sheet is what the player sees";
  EXPECT_TRUE(log.contains("platform: share handed to the system's share sheet: \"Skyguard\""));

  RecordingWindow desktop(false);
  WindowPlatform onDesktop(log, desktop);
  struct Case {
    const char* subject;
    const char* text;
    const char* copied;
  };
  // Subject and text are joined by a newline only when both are there, so an empty one leaves no
  // blank line in the copied text.
  for (const Case& c : {Case{"Skyguard", "Fly with me", "Skyguard\nFly with me"}, Case{"", "only text", "only text"},
                        Case{"only subject", "", "only subject"}}) {
    // The list only grows, so it is emptied to show that each share copies exactly once.
    desktop.clipboard.clear();
    onDesktop.share(c.subject, c.text);
    EXPECT_EQ(desktop.clipboard, (std::vector<std::string>{c.copied})) << c.subject << "|" << c.text;
  }
  EXPECT_EQ(onDesktop.noticeNow(), "Copied to the clipboard");
}

TEST_F(WindowPlatformTest, TheNoticeGoesAfterItsTimeOrAtThePlayersNextPress) {
  RecordingWindow desktop(false);
  WindowPlatform platform(log, desktop);
  EXPECT_TRUE(platform.noticeNow().empty());
  platform.share("Skyguard", "Fly with me");
  // Stops a tenth of a second short of the full time, when the notice must still show. The next
  // step brings the clock to the full time, when it must already be gone.
  desktop.now += WindowPlatform::kNoticeSeconds - 0.1;
  EXPECT_EQ(platform.noticeNow(), "Copied to the clipboard");
  desktop.now += 0.1;
  EXPECT_TRUE(platform.noticeNow().empty()) << "over after its time";

  // The clock has not moved since the first notice ran out, so this one can show only if the share
  // starts its time anew.
  platform.share("Skyguard", "Fly with me");
  EXPECT_EQ(platform.noticeNow(), "Copied to the clipboard") << "each share brings it again";
  // Dismissing ends the notice at once, with its time not yet used up, and does not keep a later
  // one from showing.
  platform.dismissNotice();
  EXPECT_TRUE(platform.noticeNow().empty());
  platform.tell("replay saved");
  EXPECT_EQ(platform.noticeNow(), "replay saved");
}

TEST_F(WindowPlatformTest, OnlyAcceptedAddressesReachTheWindow) {
  RecordingWindow window(true);
  WindowPlatform platform(log, window);
  EXPECT_TRUE(platform.openAddress("https://example.org/privacy"));
  EXPECT_FALSE(platform.openAddress("javascript:alert(1)"));
  // One entry after two calls: the refused address was stopped before it got to the window.
  EXPECT_EQ(window.opened, (std::vector<std::string>{"https://example.org/privacy"}));
}

}  // namespace
}  // namespace sky
