#pragma once
// Stop: switches off the path movers of the bus and the truck when its object meets an object
// tagged "Player1" (not the hero's own "Player").
#include "engine/core/Component.h"

namespace sky {

class Stop : public Component {
  SKY_COMPONENT(Stop)
 public:
  ObjectRef Bus;    // carries a PathMover
  ObjectRef Truck;  // carries a PathMover

  void onTriggerEnter(Collider& other) override;
};

}  // namespace sky
