#pragma once
// A key (and a game-controller button) for the HUD button on the same object: pressing the key
// presses the button (its press bindings run), letting go releases it and clicks it, as a
// finger would. The help overlay (F1) lists every binding of the scene with its label.
// Key names are those of the keyboard's labels: "Space", "Escape", "Left Shift", "F", "E", ...
#include <string>

#include "engine/core/Component.h"

namespace sky {

class KeyBinding : public Component {
  SKY_COMPONENT(KeyBinding)
 public:
  std::string key;
  std::string padButton;  // "a", "b", "x", "y", "start", "back", "leftshoulder", ...
  std::string label;      // what the help overlay calls it; the object's name when empty

  std::string shownLabel() const;
};

}  // namespace sky
