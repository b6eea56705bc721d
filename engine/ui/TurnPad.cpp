#include "engine/ui/TurnPad.h"

#include "engine/input/VirtualAxes.h"
#include "engine/runtime/Runtime.h"

namespace sky {

SKY_DESCRIBE(TurnPad, d) {
  SKY_FIELD(d, horizontalAxis);
  SKY_FIELD(d, verticalAxis);
  SKY_FIELD(d, keys);
  SKY_FIELD(d, padStick);
}

void TurnPad::hold(float horizontal, float vertical) {
  runtime().axes().set(horizontalAxis, horizontal);
  runtime().axes().set(verticalAxis, vertical);
  holding_ = horizontal != 0.0f || vertical != 0.0f;
}

void TurnPad::drag(float horizontal, float vertical) {
  runtime().axes().addDrag(horizontalAxis, horizontal);
  runtime().axes().addDrag(verticalAxis, vertical);
}

void TurnPad::onDisable() {
  // Hidden under a held key (a finish taking the view away), the camera stops turning.
  if (holding_) hold(0.0f, 0.0f);
}

}  // namespace sky
