#pragma once
// The screen as the game sees it: its size in pixels (what UI offsets are measured in) and how
// long it may go without a touch before the system dims it. Headless runs keep a fixed
// 1920 x 1080 so every run repeats; a window backend writes the real size when it changes.
namespace sky {

struct Screen {
  static constexpr int kNeverSleep = -1;

  int width = 1920;
  int height = 1080;
  // Seconds without input before the screen may dim; 0 leaves it to the system, kNeverSleep
  // keeps it on while the game runs.
  int sleepTimeout = 0;
};

}  // namespace sky
