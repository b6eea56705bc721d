/*
 * Swaps three scene objects within one trigger call when a "Player" object enters; it keeps no
 * state, so a repeated entry just sets the same values again.
 */
#include "objectives/Level9Ist.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace sky {

SKY_DESCRIBE(Level9Ist, d) {
  SKY_FIELD(d, DaiyingMan);
  SKY_FIELD(d, DropPoint);
  SKY_FIELD(d, PlayerPickMan);
}

void Level9Ist::onTriggerEnter(Collider& other) {
  if (!other.object().compareTag("Player")) return;
  DaiyingMan->setActive(false);
  DropPoint->setActive(true);
  PlayerPickMan->setActive(true);
}

}  // namespace sky
