#pragma once
// Turns input events into what they do in the game, in step 1 of the next frame:
// - fingers (the mouse is one): a finger that goes down on a button holds it (its press
//   bindings run); when it lifts the release bindings run, and the click bindings too if it
//   lifted inside the button. A finger that goes down on a joystick holds it and drags its
//   axes; a second finger never takes over a held joystick. A finger on a slider sets its
//   value. A finger that goes down on a turn pad turns the camera as it drags (the mouse's
//   right button does that anywhere). An image that is not a control is in the way of what
//   lies under it.
// - keys: a KeyBinding's key presses its button while held; a joystick's keys drive its axes,
//   a turn pad's keys the camera's;
//   Tab moves a focus over the buttons (so do the arrows where no joystick is on screen) and
//   Enter clicks the focused one (menus, panels).
// - a game controller: sticks to the joysticks (by padStick) and the stick they leave free to
//   the turn pad, buttons to KeyBindings, the d-pad and "a" to the menu focus.
// - focus lost (the window or the page went away): presses the on-screen button bound to
//   Escape (the HUD's Pause), if one takes input. Resized: the event's position is the new
//   screen size.
// Every event carried out is shown to the watcher, if one is set (a run's recorder), so a
// recording holds exactly what the game consumed, from every source alike.
// Positions are screen pixels from the top left; the UI is laid out for runtime.screen().
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/UiLayout.h"

namespace sky {

class Button;
class Joystick;
class Runtime;

class InputRouter {
 public:
  explicit InputRouter(Runtime& runtime) : runtime_(runtime) {}

  // Queues the event for step 1 of the next frame.
  void post(const InputEvent& event);
  // Carries it out now (inside step 1, or in tests).
  void handle(const InputEvent& event);
  void setWatcher(std::function<void(const InputEvent&)> watch) { watcher_ = std::move(watch); }

  // The reference-resolution point (origin bottom left) of the topmost canvas, in screen
  // pixels from the top left: how scenario taps become fingers.
  glm::vec2 screenPointOf(glm::vec2 reference);

  // The buttons a tap at their centre would press now: taking input, the centre on the
  // screen and nothing above it there. Screen pixels, origin bottom left; drawing order.
  std::vector<UiElement> pressableButtons();
  // The button a finger going down at that screen point (pixels from the top left) would
  // press now, or none: what is seen there is what is hit.
  Button* buttonAt(glm::vec2 screenPoint);

 private:
  enum class Held { Button, Joystick, Slider, Turn };
  struct Finger {
    Held kind;
    Ref<Component> target;
    UiRect rect;
    glm::vec2 last{0.0f};  // where a turning finger was
  };

  // The UI's layout, laid out at most once a frame (see the .cpp for when again).
  void layout();
  void uiMayHaveChanged() { laidOut_ = {}; }
  const UiElement* hit(glm::vec2 point, Held& kind, Component*& target);
  void fingerDown(std::int64_t id, glm::vec2 point);
  void fingerMove(std::int64_t id, glm::vec2 point);
  void fingerUp(std::int64_t id, glm::vec2 point);
  void key(const std::string& name, bool down, bool pad);
  void keyAxes();
  void turnKeys();
  void padAxis(int axis, float value);
  void moveFocus(int step);
  std::vector<Button*> focusable();
  void pauseForFocusLoss();

  Runtime& runtime_;
  std::vector<UiElement> layout_;
  // The layout points at the scene's objects: it holds for one frame's input (step 1), or
  // for what comes between two frames, and never past a load or a frame's destructions.
  struct LaidOut {
    std::uint64_t frame = 0;
    bool insideFrame = false;
    std::uint64_t scene = 0;
    int width = -1;  // none yet
    int height = -1;
    bool operator==(const LaidOut&) const = default;
  };
  LaidOut laidOut_;
  std::map<std::int64_t, Finger> fingers_;
  std::set<std::string> keysDown_;
  std::map<std::string, Ref<Component>> keyHeld_;  // key -> the button it holds
  float pad_[4] = {0, 0, 0, 0};
  Ref<Component> focus_;
  std::function<void(const InputEvent&)> watcher_;
};

}  // namespace sky
