#pragma once
// The desktop backend of Window: SDL2 for the window, an OpenGL ES 3.0 context, events and
// game controllers; OpenAL for sound. Where there is no display (or when asked, for tests and
// screenshots) SDL's offscreen video driver gives the same GL context with no window shown.
#include <memory>
#include <string>

#include "engine/platform/Window.h"

struct SDL_Window;
struct _SDL_GameController;

namespace sky {

class SdlWindow : public Window {
 public:
  // Throws WindowError with SDL's reason.
  explicit SdlWindow(const WindowSettings& settings);
  ~SdlWindow() override;

  // True when a window can be shown here (a display to show it on).
  static bool displayAvailable();

  glm::ivec2 drawableSize() const override;
  glm::vec2 windowSize() const override;
  bool visible() const override { return !offscreen_; }
  void poll(std::vector<InputEvent>& events) override;
  void present() override;
  void toggleFullscreen() override;
  double seconds() const override;
  std::unique_ptr<AudioOutput> openAudio(Log& log) override;
  void setClipboard(const std::string& text) override;
  void openAddress(const std::string& address) override;
  // A desktop has no share sheet: false, and the caller copies the text.
  bool share(const std::string&, const std::string&) override { return false; }

 private:
  glm::vec2 toPixels(float windowX, float windowY) const;
  void reapOpeners();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
  bool libraryMessages_ = false;
  bool mouseDown_ = false;
  bool turnDown_ = false;  // the right button, which turns the camera
  std::vector<int> openers_;  // processes of the system's opener still running
};

}  // namespace sky
