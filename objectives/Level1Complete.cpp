#include "objectives/Level1Complete.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "packages/paths/PathMover.h"
#include "progress/ProgressRules.h"

namespace sky {

SKY_DESCRIBE(Level1Complete, d) {
  SKY_FIELD(d, ZigCar);
  SKY_FIELD(d, ZigCarCharacter);
  SKY_FIELD(d, CarCamera);
  SKY_FIELD(d, Complete_Penal);
  SKY_FIELD(d, PlayerCam);
  SKY_FIELD(d, MobileControl);
  SKY_FIELD(d, a);
}

void Level1Complete::onTriggerEnter(Collider& other) {
  if (!other.object().compareTag("Player")) return;
  MobileControl->setActive(false);
  PlayerCam->setActive(false);
  PathMover::on(ZigCar, "ZigCar").pause(0);
  ZigCarCharacter->setActive(true);
  CarCamera->setActive(true);
  wait();
  // Recorded on arrival, 5 s before the panel.
  a = RecordLevelCompleted(*this, &log());
}

TimedSequence Level1Complete::wait() {
  co_await sky::wait(5);  // game time (the member of the same name is this sequence)
  Complete_Penal->setActive(true);
  AddToScore(store(), 300);
}

}  // namespace sky
