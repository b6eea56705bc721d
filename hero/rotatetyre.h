#pragma once
// rotatetyre: a wheel of a traffic car, 10 degrees a frame about its own x axis while the car
// drives (its avoidtrafic's `walk`). Per frame, not per second, like tyrerotate.
#include "engine/core/Component.h"

namespace sky {

class rotatetyre : public Component {
  SKY_COMPONENT(rotatetyre)
 public:
  ObjectRef mycar;  // carries avoidtrafic

  void update() override;
};

}  // namespace sky
