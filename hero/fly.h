#pragma once
// fly: the electric bolt's mover. While the electric attack is held the bolt gets an impulse of
// 100 along the world's forward axis every frame, so it keeps speeding up; otherwise it is
// parked at the world origin.
#include "engine/core/Component.h"

namespace sky {

class fly : public Component {
  SKY_COMPONENT(fly)
 public:
  ObjectRef Partical;  // carries a RigidBody

  void update() override;
};

}  // namespace sky
