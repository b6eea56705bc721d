/*
 * Splits an arrival in two: the level is recorded within the trigger call, and a sequence changes
 * the scene and adds 300 points after its wait.
 */
#include "objectives/Level_Complete9.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "progress/ProgressRules.h"

namespace sky {

SKY_DESCRIBE(Level_Complete9, d) {
  SKY_FIELD(d, PlayerDaiyingMan);
  SKY_FIELD(d, DropDaiyingMan);
  SKY_FIELD(d, Complete_Penal);
  SKY_FIELD(d, a);
}

void Level_Complete9::onTriggerEnter(Collider& other) {
  if (!other.object().compareTag("Player")) return;
  wait();
  a = RecordLevelCompleted(*this, nullptr);
}

TimedSequence Level_Complete9::wait() {
  co_await sky::wait(2);  // game time (the member of the same name is this sequence)
  // The carried and the put-down man are switched in the same step, so he is not shown in both
  // places.
  PlayerDaiyingMan->setActive(false);
  DropDaiyingMan->setActive(true);
  Complete_Penal->setActive(true);
  AddToScore(store(), 300);
}

}  // namespace sky
