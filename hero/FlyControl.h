#pragma once
// FlyControl: the flight joystick. Every frame it hands the stick's vertical axis
// ("Vertical_1") to the flight mode as both of its movement inputs, and switches the hero
// between the flying-forward and hovering animations and the wind effect as the stick crosses
// its thresholds: above 0.1 flies forward, below 0 hovers at once, and back in the dead zone
// (0..0.1) hovers once.
#include "engine/core/ClassWide.h"
#include "engine/core/Component.h"

namespace sky {

class FlyControl : public Component {
  SKY_COMPONENT(FlyControl)
 public:
  ObjectRef WindEffect;
  // Class-wide "not": set while flying forward, cleared when hovering is restored from the dead
  // zone. (`not` itself is a C++ operator word.)
  static ClassWide<bool> not_;

  void update() override;
};

}  // namespace sky
