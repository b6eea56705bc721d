#pragma once
// The game played in a window: opens the build's window (the desktop's, offscreen where there
// is no display or when asked; the browser page's canvas), draws every frame through the
// renderer, turns the window's events into input, and hears the game through the sound
// device. The runtime stays the same one headless runs use; the player only adds drawing,
// input, sound and the window's platform services to it.
//
// Keys of its own: F1 shows the key help, F11 toggles full screen, F9 saves a replay of the
// run (when it is being recorded). Focus lost, the window minimised or the page hidden goes to
// the input router, which presses the HUD button bound to Escape (Pause) if one is on screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Window.h"

namespace sky {

class InputRouter;
class Renderer;
class Runtime;
class Window;
class WindowPlatform;

class Player {
 public:
  struct Settings {
    WindowSettings window;
    bool sound = true;
    // The window's system services (opening addresses, the clipboard); a replay keeps the
    // runtime's headless ones, which only say what they would do.
    bool systemServices = true;
  };
  // What F9 does: saves a replay and returns the line to show and log.
  void setSaveReplay(std::function<std::string()> save) { saveReplay_ = std::move(save); }

  // Throws WindowError when no window or GL context can be had, or std::runtime_error when
  // drawing cannot start (a shader, the font).
  Player(Runtime& runtime, const Settings& settings);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  InputRouter& input() { return *input_; }
  Window& window() { return *window_; }
  Renderer& renderer() { return *renderer_; }

  // Plays in real time until the window is closed, the game quits or stop() says so.
  void run(const std::function<bool()>& stop);
  // One frame of real time (the time since the last, at most 0.1 s), drawn and shown: for a
  // system that calls the game back each frame (the browser's animation frame). False, having
  // done nothing, once the window was closed or the game quit.
  bool playFrame();
  // Plays that many frames of a fixed frame time, each drawn and shown.
  void runFrames(int count, double frameTime, const std::function<bool()>& stop);
  // Draws the scene as it is now and writes the frame as a PNG; false (with why) on failure.
  bool screenshot(const std::string& file, std::string& why);
  // Draws one frame now (what the runtime's step 7 does while playing).
  void draw();
  // One frame of that frame time, drawn and shown, taking no input from the window but its
  // closing (a replay brings its own input).
  void replayFrame(double frameTime);
  // An event from the window, or one a scenario plays: the player's own keys (F1, F11), focus
  // loss, closing; everything else goes to the input router.
  void handle(const InputEvent& event);

 private:
  void updateScreen();
  bool playing() const;
  // Events, the runtime's frame with drawing, present.
  void step(double frameTime, bool windowInput = true);

  Runtime& runtime_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<InputRouter> input_;
  WindowPlatform* platform_ = nullptr;
  bool help_ = false;
  bool closed_ = false;
  double lastFrame_ = 0.0;  // the window's clock at the last real-time frame
  std::vector<InputEvent> events_;
  std::function<std::string()> saveReplay_;
};

}  // namespace sky
