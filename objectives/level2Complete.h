#pragma once
// level2Complete: the pick-up point of a street or beach rescue. When the hero arrives the
// waiting girl is taken into the hero's arms, the ring shows and the level's finish block
// opens. Setting her down, recording and the panel belong to the finish block.
#include "engine/core/Component.h"

namespace sky {

class level2Complete : public Component {
  SKY_COMPONENT(level2Complete)
 public:
  ObjectRef PlayerRescueGirls;  // carried by the hero
  ObjectRef RescueeGirl;        // waiting
  ObjectRef MagicRing;
  ObjectRef CompleteBlock;

  void onTriggerEnter(Collider& other) override;
};

}  // namespace sky
