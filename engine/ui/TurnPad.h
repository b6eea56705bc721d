#pragma once
// The screen area that turns the player's camera. A finger that goes down on it (where no
// button, joystick, slider or covering panel lies above it) turns the camera as it drags: the
// drag goes into its two named virtual axes as drags (screen heights; right and up positive).
// The mouse dragged with its right button held does the same from anywhere on the screen.
// Keys (left, right, down, up) hold the same axes at -1 or 1 while down, as does a game
// controller's stick: by default the one no active joystick uses.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sky {

class TurnPad : public Component {
  SKY_COMPONENT(TurnPad)
 public:
  std::string horizontalAxis = "CameraX";
  std::string verticalAxis = "CameraY";
  // Turn left, turn right, tilt down, tilt up.
  std::vector<std::string> keys{"Z", "X", "C", "V"};
  std::int32_t padStick = -1;  // -1 the stick no active joystick uses, 0 the left, 1 the right

  // The held keys' and stick's turn, in -1..1 on each axis.
  void hold(float horizontal, float vertical);
  // A finger's or the mouse's move, in screen heights.
  void drag(float horizontal, float vertical);

  void onDisable() override;

 private:
  bool holding_ = false;
};

}  // namespace sky
