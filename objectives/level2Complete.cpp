/*
 * Moves a rescue from waiting to carried by switching four scene objects in one trigger call, with
 * no wait and no stored progress.
 */
#include "objectives/level2Complete.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace sky {

SKY_DESCRIBE(level2Complete, d) {
  SKY_FIELD(d, PlayerRescueGirls);
  SKY_FIELD(d, RescueeGirl);
  SKY_FIELD(d, MagicRing);
  SKY_FIELD(d, CompleteBlock);
}

void level2Complete::onTriggerEnter(Collider& other) {
  if (!other.object().compareTag("Player")) return;
  RescueeGirl->setActive(false);
  MagicRing->setActive(true);
  PlayerRescueGirls->setActive(true);
  CompleteBlock->setActive(true);
}

}  // namespace sky
