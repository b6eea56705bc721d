/*
 * Runs the game in a window: it polls events, passes them on, advances the runtime, draws and
 * presents. The constructor gives the runtime the window's services, sound and screen size, and
 * the destructor takes the drawer, sound and services away again, so the runtime must outlive the
 * player. Each frame goes through step: playFrame gives it measured time, runFrames a fixed time,
 * and replayFrame the caller's time with window input shut out.
 */
#include "game/Player.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/InputRouter.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/render/gles/Renderer.h"

namespace sky {

namespace {

// Longest frame the game is given at once: after a stall it slows down rather than leaps.
constexpr double kLongestFrame = 0.1;
// About 6.9 ms. It only paces run; the time the game is given does not depend on it.
constexpr double kShortestFrame = 1.0 / 144.0;

}  // namespace

Player::Player(Runtime& runtime, const Settings& settings)
    : runtime_(runtime),
      window_(openWindow(settings.window)),
      renderer_(std::make_unique<Renderer>()),
      input_(std::make_unique<InputRouter>(runtime)) {
  if (settings.systemServices) {
    auto platform = std::make_unique<WindowPlatform>(runtime.log(), *window_);
    // The runtime owns the services; this plain pointer stays null when none were asked for, which
    // is why its uses test it first.
    platform_ = platform.get();
    runtime_.setPlatform(std::move(platform));
  }
  if (settings.sound) runtime_.audio().setOutput(window_->openAudio(runtime_.log()));
  // A frame can be left undrawn only where the window still holds the last picture.
  renderer_->setSkipsUnchangedFrames(window_->keepsLastFrame());
  updateScreen();
  lastFrame_ = window_->seconds();
}

Player::~Player() {
  runtime_.setDrawer(nullptr);
  runtime_.audio().setOutput(nullptr);
  if (!platform_) return;  // the runtime's own services stayed in place
  // The request lives in the services about to be replaced, so it is read first and repeated on
  // the new ones.
  const bool quit = runtime_.platform().quitRequested();
  runtime_.setPlatform(std::make_unique<HeadlessPlatform>(runtime_.log()));
  if (quit) runtime_.platform().quit();
}

void Player::updateScreen() {
  const glm::ivec2 size = window_->drawableSize();
  runtime_.screen().width = size.x;
  runtime_.screen().height = size.y;
}

void Player::draw() {
  renderer_->drawFrame(runtime_.scene(), runtime_.time().time(), window_->drawableSize(), help_,
                       platform_ ? platform_->noticeNow() : std::string());
}

bool Player::screenshot(const std::string& file, std::string& why) {
  // The picture needs the frame drawn, shown already or not.
  renderer_->setSkipsUnchangedFrames(false);
  draw();
  renderer_->setSkipsUnchangedFrames(window_->keepsLastFrame());
  const glm::ivec2 size = window_->drawableSize();
  if (!writePng(file, renderer_->readPixels(size), size)) {
    why = "cannot write " + file;
    return false;
  }
  return true;
}

void Player::handle(const InputEvent& e) {
  // A press goes on to another screen or another action: a notice must not linger over it.
  const bool press = e.kind == InputEvent::Kind::FingerDown || e.kind == InputEvent::Kind::KeyDown ||
                     e.kind == InputEvent::Kind::PadButtonDown;
  if (press && platform_) platform_->dismissNotice();
  switch (e.kind) {
    case InputEvent::Kind::Quit: closed_ = true; return;
    case InputEvent::Kind::Resized: {
      // The router sets the screen the game sees, so a replay meets the same sizes.
      InputEvent resized = e;
      // The event's own position gives way to the drawable size, the same measure updateScreen
      // uses.
      resized.position = glm::vec2(window_->drawableSize());
      input_->post(resized);
      return;
    }
    case InputEvent::Kind::KeyDown:
      if (e.name == "F1") help_ = !help_;
      if (e.name == "F11") window_->toggleFullscreen();
      if (e.name == "F9" && saveReplay_) {
        const std::string said = saveReplay_();
        runtime_.log().line(said);
        if (platform_) platform_->tell(said);
      }
      if (e.name == "F1" || e.name == "F11" || e.name == "F9") return;
      break;
    case InputEvent::Kind::KeyUp:
      // The releases are held back like the presses, so the game never sees a key go up that did
      // not go down.
      if (e.name == "F1" || e.name == "F11" || e.name == "F9") return;
      break;
    default: break;
  }
  input_->post(e);
}

bool Player::playing() const { return !closed_ && !runtime_.platform().quitRequested(); }

void Player::step(double frameTime, bool windowInput) {
  std::vector<InputEvent>& events = events_;
  events.clear();
  window_->poll(events);
  // Handled before the frame runs, so input counts in it. In a replay only Quit gets through,
  // which lets the window still be closed.
  for (const InputEvent& e : events)
    if (windowInput || e.kind == InputEvent::Kind::Quit) handle(e);
  // Set for this one frame, so frames run on the runtime from elsewhere do not draw through this
  // player.
  runtime_.setDrawer([this](Runtime&) { draw(); });
  runtime_.frame(frameTime);
  runtime_.setDrawer(nullptr);
  window_->present();
}

void Player::replayFrame(double frameTime) {
  if (playing()) step(frameTime, false);
}

void Player::runFrames(int count, double frameTime, const std::function<bool()>& stop) {
  for (int i = 0; i < count && playing() && !stop(); ++i) step(frameTime);
}

bool Player::playFrame() {
  if (!playing()) return false;
  const double now = window_->seconds();
  // A stall of 2 s reaches the game as 0.1 s, and two readings at the same instant still give a
  // step above zero.
  const double dt = std::clamp(now - lastFrame_, 1e-4, kLongestFrame);
  lastFrame_ = now;
  step(dt);
  return true;
}

void Player::run(const std::function<bool()>& stop) {
  // Restarts the clock, so time spent between construction and here is not charged to the first
  // frame.
  lastFrame_ = window_->seconds();
  while (!stop()) {
    const double start = window_->seconds();
    if (!playFrame()) break;
    // Where presenting does not wait for the screen (no vsync), keep from spinning flat out.
    const double spare = kShortestFrame - (window_->seconds() - start);
    // A frame done in 2 ms sleeps for about 4.9 ms; one that took longer than the minimum does not
    // sleep.
    if (spare > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(spare));
  }
}

}  // namespace sky
