#pragma once
// A button: touching it runs its bindings. A tap is a press, a release and a click; holding it
// down runs the press bindings at once and the release bindings when the finger lifts (the
// ability buttons' start/stop pairs). Each binding names a handler of a component, checked
// against that component's description when the scene loads. Input reaches only a button that
// is active and enabled and interactable.
#include <vector>

#include "engine/core/Component.h"

namespace sky {

class Button : public Component {
  SKY_COMPONENT(Button)
 public:
  bool interactable = true;
  std::vector<HandlerBinding> onClick;
  std::vector<HandlerBinding> onPress;
  std::vector<HandlerBinding> onRelease;

  bool acceptsInput() const { return interactable && isActiveAndEnabled(); }

  void click() { run(onClick, "onClick"); }
  void press() { run(onPress, "onPress"); }
  void release() { run(onRelease, "onRelease"); }
  // The action as a touch makes it: posted for step 1 of the next frame, run then only if the
  // button still takes input (a scripted tap or press, from a scenario or a bench).
  void postAction(void (Button::*action)() = &Button::click);

  // Held down by a finger, a key or a controller button: drawn pressed.
  bool held() const { return held_; }
  void setHeld(bool held) { held_ = held; }
  // Chosen by keys or a controller in a menu: drawn outlined; Enter clicks it.
  bool focused() const { return focused_; }
  void setFocused(bool focused) { focused_ = focused; }
  // The choice it stands for is the one made (StoredChoice): drawn framed.
  bool chosen() const { return chosen_; }
  void setChosen(bool chosen) { chosen_ = chosen; }

 private:
  void run(const std::vector<HandlerBinding>& bindings, const char* which);

  bool held_ = false;
  bool focused_ = false;
  bool chosen_ = false;
};

}  // namespace sky
