#include "engine/ui/Joystick.h"

#include <glm/geometric.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/input/VirtualAxes.h"

namespace sky {

SKY_DESCRIBE(Joystick, d) {
  SKY_FIELD(d, horizontalAxis);
  SKY_FIELD(d, verticalAxis);
  SKY_FIELD(d, radius);
  SKY_FIELD(d, deadZone);
  SKY_FIELD(d, keys);
  SKY_FIELD(d, padStick);
}

void Joystick::moveKnob(glm::vec2 fraction) {
  const float length = glm::length(fraction);
  if (length > 1.0f) fraction /= length;
  knob_ = fraction;
  const glm::vec2 axes = glm::length(fraction) < deadZone ? glm::vec2(0.0f) : fraction;
  runtime().axes().set(horizontalAxis, axes.x);
  runtime().axes().set(verticalAxis, axes.y);
}

void Joystick::letGo() {
  held_ = false;
  moveKnob({0.0f, 0.0f});
}

void Joystick::onDisable() {
  // A joystick hidden under a finger lets go, or the hero would run on forever.
  if (held_ || knob_ != glm::vec2(0.0f)) letGo();
}

}  // namespace sky
