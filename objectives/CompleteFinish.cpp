/*
 * Acts on an object tagged "Player" in two halves: the scene objects are switched and the level
 * recorded within the trigger call, while the panel and the 300 points wait in a separate
 * sequence.
 */
#include "objectives/CompleteFinish.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "progress/ProgressRules.h"

namespace sky {

SKY_DESCRIBE(CompleteFinish, d) {
  SKY_FIELD(d, CompleteCam);
  SKY_FIELD(d, Complete_Penal);
  SKY_FIELD(d, PlayerRescueGirls);
  SKY_FIELD(d, MobileControl);
  SKY_FIELD(d, RescueeGirl);
  SKY_FIELD(d, PlayerCam);
  SKY_FIELD(d, a);
}

void CompleteFinish::onTriggerEnter(Collider& other) {
  if (!other.object().compareTag("Player")) return;
  PlayerRescueGirls->setActive(false);
  RescueeGirl->setActive(true);
  MobileControl->setActive(false);
  PlayerCam->setActive(false);
  CompleteCam->setActive(true);
  // The result is not awaited, so this call goes on to the recording below while the sequence is
  // still in its 5 s wait.
  Wait();
  a = RecordLevelCompleted(*this, &log());
}

TimedSequence CompleteFinish::Wait() {
  co_await wait(5);  // game time
  Complete_Penal->setActive(true);
  AddToScore(store(), 300);
}

}  // namespace sky
