#pragma once
// The device's screen as game logic sees it: its size in pixels and how long it may stay lit
// without a touch before the device lets it sleep. The window backend fills in the size and
// carries the sleep time-out to the device; headless runs keep both as state.
namespace sky {

class Screen {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  int width() const { return width_; }
  int height() const { return height_; }
  void setSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

  // Seconds, or kNeverSleep, or kSystemSetting (what the device is set to).
  int sleepTimeout() const { return sleepTimeout_; }
  void setSleepTimeout(int seconds) { sleepTimeout_ = seconds; }

 private:
  int width_ = 1920;
  int height_ = 1080;
  int sleepTimeout_ = kSystemSetting;
};

}  // namespace sky
