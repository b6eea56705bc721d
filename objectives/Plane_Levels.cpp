/*
 * Runs a three-person rescue from trigger tags. onTriggerEnter starts one sequence per tag, and
 * the sequences hand over through the scene: each of the first five hides the volume that started
 * it and shows the next, so contact with FDropGrilCube ("Player12") opens SPickCube ("Player13").
 * The sixth ends the mission, freezing time and sound before the panel and the score.
 */
#include "objectives/Plane_Levels.h"

#include "engine/audio/AudioMixer.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "progress/ProgressRules.h"

namespace sky {

SKY_DESCRIBE(Plane_Levels, d) {
  SKY_FIELD(d, FPickGril);
  SKY_FIELD(d, FPickCube);
  SKY_FIELD(d, FDropGrilCube);
  SKY_FIELD(d, FDropGril);
  SKY_FIELD(d, SPickGril);
  SKY_FIELD(d, SPickCube);
  SKY_FIELD(d, SDropCube);
  SKY_FIELD(d, SDropGirl);
  SKY_FIELD(d, TPickGril);
  SKY_FIELD(d, TPickCube);
  SKY_FIELD(d, TDropCube);
  SKY_FIELD(d, TDropGirl);
  SKY_FIELD(d, Player1Rescue);
  SKY_FIELD(d, Player2Rescue);
  SKY_FIELD(d, Player3Rescue);
  SKY_FIELD(d, Complete_Penal);
  SKY_FIELD(d, a);
}

void Plane_Levels::onTriggerEnter(Collider& other) {
  const SceneObject& volume = other.object();
  // Every row is tested, in this order; tags compare exactly.
  if (volume.compareTag("Player11")) {
    // The first person is taken up on contact; the second and third change hands after the 2 s
    // wait in wait3 and wait5.
    Player1Rescue->setActive(true);
    FPickGril->setActive(false);
    wait1();
  }
  if (volume.compareTag("Player12")) wait2();
  if (volume.compareTag("Player13")) wait3();
  if (volume.compareTag("Player14")) wait4();
  if (volume.compareTag("Player15")) wait5();
  if (volume.compareTag("Player16")) {
    // Recording does not wait for this sequence, so it comes about 4 s before the panel: 2 s of
    // game time, then 2 s unscaled.
    wait6();
    a = RecordLevelCompleted(*this, &log());
  }
}

// All waits count game time but the last one of the win.

TimedSequence Plane_Levels::wait1() {
  co_await wait(2);
  FPickCube->setActive(false);
  FDropGrilCube->setActive(true);
}

TimedSequence Plane_Levels::wait2() {
  co_await wait(2);
  FDropGrilCube->setActive(false);
  FDropGril->setActive(true);
  SPickCube->setActive(true);
  Player1Rescue->setActive(false);
}

TimedSequence Plane_Levels::wait3() {
  co_await wait(2);
  SPickCube->setActive(false);
  SPickGril->setActive(false);
  SDropCube->setActive(true);
  Player2Rescue->setActive(true);
}

TimedSequence Plane_Levels::wait4() {
  co_await wait(2);
  SDropCube->setActive(false);
  SDropGirl->setActive(true);
  TPickCube->setActive(true);
  Player2Rescue->setActive(false);
}

TimedSequence Plane_Levels::wait5() {
  co_await wait(2);
  TPickCube->setActive(false);
  TPickGril->setActive(false);
  TDropCube->setActive(true);
  Player3Rescue->setActive(true);
}

TimedSequence Plane_Levels::wait6() {
  co_await wait(2);
  Player3Rescue->setActive(false);
  TDropGirl->setActive(true);
  TDropCube->setActive(false);
  // The freeze has to come after the first wait, which counts game time and would not finish at
  // scale 0.
  time().setTimeScale(0.0f);
  audio().setMasterVolume(0.0f);
  // Game time is frozen now: the panel follows on the player's clock.
  co_await waitUnscaled(2);
  Complete_Penal->setActive(true);
  AddToScore(store(), 300);
}

}  // namespace sky
