#pragma once
// The system a played game runs on, behind one small interface so that a desktop window and a
// browser page are two backends of the same game: a window with an OpenGL ES 3 context, its
// input events, a clock, an audio device, the clipboard and opening a web address.
//
// Contract for every backend:
// - The GL context is current on the calling thread from construction to destruction.
// - poll() hands over every event that arrived since the last call, in order.
// - present() shows the frame drawn since the last call (with vsync where the system has it).
// - seconds() is a steady clock, for pacing frames; game time is the runtime's own.
// - openAudio() gives the device the game plays through, or a silent one (with one log line)
//   when no device opens; the game runs on either way.
// - openAddress() is given only addresses PlatformServices accepted; it never uses a shell.
// - share() hands a share to the system's share sheet where there is one; where there is none
//   it returns false and the caller copies the text to the clipboard instead.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputEvent.h"

namespace sky {

class AudioOutput;
class Log;

struct WindowSettings {
  int width = 1280;
  int height = 720;
  std::string title = "Skyguard";
  // Draw to no screen even where there is one.
  bool offscreen = false;
  // Let the system's libraries (sound, GL drivers) print their own messages (--verbose).
  bool libraryMessages = false;
};

// Why a window could not be opened.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Window {
 public:
  virtual ~Window() = default;

  // The size of the drawing surface in pixels (larger than the window on high-DPI screens).
  virtual glm::ivec2 drawableSize() const = 0;
  // The window's size in the system's own units (screen points, CSS pixels); the drawable
  // size over this is the pixel ratio.
  virtual glm::vec2 windowSize() const = 0;
  // False when drawing goes to no screen (the offscreen driver of tests and screenshots).
  virtual bool visible() const = 0;

  virtual void poll(std::vector<InputEvent>& events) = 0;
  virtual void present() = 0;
  // Whether a frame that draws nothing leaves the last frame drawn on screen (a swapped window's
  // back buffer holds nothing worth showing).
  virtual bool keepsLastFrame() const { return false; }
  virtual void toggleFullscreen() = 0;
  virtual double seconds() const = 0;

  virtual std::unique_ptr<AudioOutput> openAudio(Log& log) = 0;
  virtual void setClipboard(const std::string& text) = 0;
  virtual void openAddress(const std::string& address) = 0;
  virtual bool share(const std::string& subject, const std::string& text) = 0;
};

// The window of the backend this build has (the desktop's SDL window, the browser's canvas).
// Throws WindowError with the system's reason.
std::unique_ptr<Window> openWindow(const WindowSettings& settings);

}  // namespace sky
