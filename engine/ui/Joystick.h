#pragma once
// The on-screen joystick: a finger that goes down inside its rectangle holds it, and dragging
// writes its two named virtual axes (-1..1, right and up positive) from how far the finger is
// from the centre, out to `radius`; inside the dead zone both read 0. Lifting the finger
// returns them to 0. A second finger never takes over a held joystick. Keys (left, right,
// down, up) and a game controller's stick drive the same axes.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace sky {

class Joystick : public Component {
  SKY_COMPONENT(Joystick)
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  float radius = 0.0f;      // reference units; 0: half the rectangle's smaller side
  float deadZone = 0.15f;   // fraction of the radius
  // Left, right, down, up; more sets of four drive it too (WASD and the arrows by default).
  std::vector<std::string> keys{"A", "D", "S", "W", "Left", "Right", "Down", "Up"};
  std::int32_t padStick = 0;  // 0 the controller's left stick, 1 its right

  // The knob's offset from the centre as a fraction of the radius (before the dead zone).
  glm::vec2 knob() const { return knob_; }
  bool held() const { return held_; }

  // Writes the axes for a knob offset (clamped to the rim), or releases them.
  void moveKnob(glm::vec2 fraction);
  void hold() { held_ = true; }
  void letGo();

  void onDisable() override;

 private:
  glm::vec2 knob_{0.0f};
  bool held_ = false;
};

}  // namespace sky
