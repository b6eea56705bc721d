/*
 * Runs SDL with a window and its GL context, and turns SDL's events into InputEvents. The
 * constructor starts SDL, or adds to the count when it is already running, then makes the window,
 * the context and the GL calls in that order; the destructor goes back the other way. poll gives
 * positions in drawable pixels and uses the two held-button flags to tell which finger a mouse
 * move belongs to. Processes that openAddress starts are collected by later polls.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>

#include <glm/common.hpp>

#include "engine/audio/openal/OpenAlOutput.h"
#include "engine/platform/DriverAllocations.h"
#include "engine/platform/sdl/SdlCalls.h"
#include "engine/render/gles/GlCalls.h"

extern char** environ;

namespace sky {

namespace {

// How many windows hold SDL: the first one starts it and the last one to go shuts it down.
int sdlInits = 0;

void initVideo(bool offscreen) {
  if (sdlInits > 0) {
    ++sdlInits;
    return;
  }
  // Before the count goes up, because it may throw, and before the hints, because SDL's calls are
  // null pointers until it returns.
  loadSdl();
  ++sdlInits;
  // SDL_Init picks the video driver, so the hint has to be set before it.
  if (offscreen || !SdlWindow::displayAvailable()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Touch and mouse are told apart here; neither pretends to be the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    // Takes the count back, so the next window tries SDL_Init again instead of counting on a start
    // that failed.
    --sdlInits;
    throw WindowError(std::string("window: SDL cannot start its video: ") + SDL_GetError());
  }
}

void quitVideo() {
  if (--sdlInits == 0) SDL_Quit();
}

}  // namespace

bool SdlWindow::displayAvailable() {
  if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && std::string(driver) == "offscreen") return false;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x && *x) || (wayland && *wayland);
}

std::unique_ptr<Window> openWindow(const WindowSettings& settings) { return std::make_unique<SdlWindow>(settings); }

SdlWindow::SdlWindow(const WindowSettings& settings) {
  // Lasts to the end of the constructor, so it covers the driver's loading and also ends when a
  // step throws.
  const DriverAllocations driver;
  initVideo(settings.offscreen);
  libraryMessages_ = settings.libraryMessages;
  // Asked of SDL rather than taken from the settings: initVideo also goes offscreen when there is
  // no display, and a second window gets the driver the first one started.
  offscreen_ = std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") == "offscreen";
  // SDL reads these attributes when it creates the window and the context, so they are set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (offscreen_) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                             settings.height, flags);
  if (!window_) {
    // Copied before the cleanup, whose own SDL calls could replace the message.
    const std::string why = SDL_GetError();
    quitVideo();
    throw WindowError("window: cannot open a " + std::to_string(settings.width) + "x" +
                      std::to_string(settings.height) + " window: " + why);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    const std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    quitVideo();
    throw WindowError("window: no OpenGL ES 3.0 context: " + why);
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Needs the context made current just above. A constructor that throws never runs its
  // destructor, so each failure here undoes by hand what was made before it.
  if (const std::string missing = loadGl(SDL_GL_GetProcAddress); !missing.empty()) {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    quitVideo();
    throw WindowError("window: the OpenGL ES library has no " + missing);
  }
  SDL_GL_SetSwapInterval(1);
  // SDL sends a controller's input only once it is opened. These are the ones already plugged in;
  // poll opens those that come later.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) SDL_GameControllerOpen(i);
}

SdlWindow::~SdlWindow() {
  const DriverAllocations driver;
  // The context goes before the window it was made for, and SDL itself last.
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  quitVideo();
}

glm::ivec2 SdlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::vec2 SdlWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

glm::vec2 SdlWindow::toPixels(float windowX, float windowY) const {
  // At least 1 by 1, so a window of no size does not divide by zero. With a 1280 x 720 window and
  // a 2560 x 1440 surface, (100, 50) becomes (200, 100).
  const glm::vec2 size = glm::max(windowSize(), glm::vec2(1.0f));
  const glm::vec2 drawable(drawableSize());
  return glm::vec2(windowX, windowY) * drawable / size;
}

void SdlWindow::poll(std::vector<InputEvent>& events) {
  if (!openers_.empty()) reapOpeners();
  SDL_Event e;
  const glm::vec2 drawable(drawableSize());
  while (SDL_PollEvent(&e)) {
    InputEvent out;
    // A break leads to the push_back below the switch; a continue drops the event and takes the
    // next.
    switch (e.type) {
      case SDL_QUIT:
        out.kind = InputEvent::Kind::Quit;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
          out.kind = InputEvent::Kind::FocusLost;
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          out.kind = InputEvent::Kind::Resized;
        else
          continue;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // A mouse event SDL made from a touch is dropped, since the touch arrives as a finger
        // event of its own.
        if (e.button.which == SDL_TOUCH_MOUSEID) continue;
        const bool left = e.button.button == SDL_BUTTON_LEFT;
        if (!left && e.button.button != SDL_BUTTON_RIGHT) continue;
        (left ? mouseDown_ : turnDown_) = e.type == SDL_MOUSEBUTTONDOWN;
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::FingerDown : InputEvent::Kind::FingerUp;
        out.finger = left ? InputEvent::kMouseFinger : InputEvent::kMouseTurnFinger;
        out.position = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
      }
      case SDL_MOUSEMOTION:
        // A mouse moving with no button held is no finger, so it sends nothing.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(mouseDown_ || turnDown_)) continue;
        out.kind = InputEvent::Kind::FingerMove;
        out.position = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        // With both buttons held one motion becomes two moves to the same position, the turning
        // finger's first.
        if (mouseDown_ && turnDown_) {
          InputEvent turn = out;
          turn.finger = InputEvent::kMouseTurnFinger;
          events.push_back(std::move(turn));
        }
        out.finger = mouseDown_ ? InputEvent::kMouseFinger : InputEvent::kMouseTurnFinger;
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        out.kind = e.type == SDL_FINGERDOWN   ? InputEvent::Kind::FingerDown
                   : e.type == SDL_FINGERUP ? InputEvent::Kind::FingerUp
                                            : InputEvent::Kind::FingerMove;
        // Clears the sign bit, so a touch's finger number is never negative.
        out.finger = static_cast<std::int64_t>(e.tfinger.fingerId) & 0x7fffffffffffffff;
        // SDL gives touches as a fraction of the window: 0.5 across a surface 1280 wide is pixel
        // 640.
        out.position = {e.tfinger.x * drawable.x, e.tfinger.y * drawable.y};
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // A held key sends one KeyDown, not a stream of them.
        if (e.key.repeat) continue;
        out.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        out.name = SDL_GetKeyName(e.key.keysym.sym);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        SDL_GameControllerOpen(e.cdevice.which);
        continue;
      case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis > SDL_CONTROLLER_AXIS_RIGHTY) continue;  // the triggers
        out.kind = InputEvent::Kind::PadAxis;
        out.axis = e.caxis.axis;
        // SDL's range is -32768 to 32767, so full travel one way gives 1.0 and the other a hair
        // past -1.0.
        out.value = static_cast<float>(e.caxis.value) / 32767.0f;
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
        if (!name) continue;
        out.kind = e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Kind::PadButtonDown : InputEvent::Kind::PadButtonUp;
        out.name = name;
        break;
      }
      default:
        continue;
    }
    events.push_back(std::move(out));
  }
}

void SdlWindow::present() { SDL_GL_SwapWindow(window_); }

void SdlWindow::toggleFullscreen() {
  // The mask includes SDL's plain fullscreen bit, so either kind of full screen counts and is
  // left.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

double SdlWindow::seconds() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

std::unique_ptr<AudioOutput> SdlWindow::openAudio(Log& log) { return OpenAlOutput::open(log, libraryMessages_); }

void SdlWindow::setClipboard(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

void SdlWindow::openAddress(const std::string& address) {
  // The system's opener gets the address as its one argument: no shell sees it.
  const char* argv[] = {"xdg-open", address.c_str(), nullptr};
  pid_t pid = 0;
  // Zero means the process started; only then is there a pid for reapOpeners to wait for.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0)
    openers_.push_back(pid);
}

void SdlWindow::reapOpeners() {
  // An opener that has ended is waited for, so none is left behind as a zombie.
  for (auto it = openers_.begin(); it != openers_.end();) {
    int status = 0;
    // WNOHANG keeps the frame from waiting: 0 means still running and stays listed, while a pid
    // (ended) or -1 (nothing to wait for) drops the entry.
    if (waitpid(*it, &status, WNOHANG) != 0)
      it = openers_.erase(it);
    else
      ++it;
  }
}

}  // namespace sky
