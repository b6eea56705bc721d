#pragma once
// The browser backend of Window (the web build only): the page's canvas "#canvas" with a WebGL2
// context (the GLES 3 calls of the renderer), its touch, mouse and key events, the page's
// visibility, emscripten's OpenAL for sound, and the browser's clipboard, share sheet and tabs.
//
// - The drawing surface is the canvas's CSS size times the device-pixel ratio; poll() follows
//   the page's resizes, orientation changes and zoom, and says Resized when the size changed.
// - Every finger is its own finger (the touch identifier), in drawable pixels from the top
//   left; a cancelled touch lifts outside the canvas, so it clicks nothing. The mouse is one
//   finger (id -1) while its left button is down.
// - The page hidden (another tab, the phone locked) is FocusLost, as a desktop's lost focus;
//   the page losing the keyboard lets go of the keys and the mouse button held.
// - present() does nothing: the browser shows the frame when the animation frame returns.
// - Browsers keep sound suspended until the player touches the page; the first touch, click
//   or key resumes it.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Window.h"

namespace sky {

class WebWindow : public Window {
 public:
  // Throws WindowError when the browser gives no WebGL2 context.
  WebWindow();
  ~WebWindow() override;
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  glm::ivec2 drawableSize() const override { return size_; }
  glm::vec2 windowSize() const override { return cssSize_; }
  bool visible() const override { return true; }
  void poll(std::vector<InputEvent>& events) override;
  void present() override {}
  // The browser shows the canvas again only after something was drawn on it.
  bool keepsLastFrame() const override { return true; }
  // The browser's own full screen (F11) does it: a page may ask for it only inside a gesture.
  void toggleFullscreen() override {}
  double seconds() const override;
  std::unique_ptr<AudioOutput> openAudio(Log& log) override;
  void setClipboard(const std::string& text) override;
  void openAddress(const std::string& address) override;
  // The Web Share API where the browser has it (phones); false elsewhere.
  bool share(const std::string& subject, const std::string& text) override;

  // The browser's callbacks queue their events here for the next poll().
  void queue(InputEvent event) { pending_.push_back(std::move(event)); }
  // A key went down or up; the keys held are remembered for letGoOfAll().
  void key(const std::string& name, bool down);
  // The page lost the keyboard and the mouse (another window or tab took them): every held key
  // lifts, and a held mouse button lifts off the canvas (clicking nothing), as on a desktop.
  void letGoOfAll();
  // CSS pixels relative to the canvas into drawable pixels.
  glm::vec2 toPixels(double cssX, double cssY) const;
  // The mouse as a finger: held between its left button's down and up.
  bool mouseDown = false;
  bool turnDown = false;  // the right button, which turns the camera
  glm::vec2 lastMouse{0.0f};

 private:
  // The canvas's CSS size and the pixel ratio now; resizes the drawing surface when they changed.
  bool fitCanvas();

  int context_ = 0;
  glm::ivec2 size_{1, 1};
  glm::vec2 cssSize_{1.0f, 1.0f};
  std::vector<InputEvent> pending_;
  std::set<std::string> keysDown_;
};

}  // namespace sky
