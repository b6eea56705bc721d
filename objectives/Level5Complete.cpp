/*
 * Turns trigger contacts into stage changes: onTriggerEnter picks a row by tag, and the row starts
 * a sequence that waits and then switches scene objects. The volumes themselves keep the order of
 * a mission, since the sequences before the last delivery hide the volume just used and show the
 * next one: contact with FDropGrilCube ("Player2") runs wait2, which opens SPickCube ("Player3").
 * The last delivery records the level on contact, while the panel and the 300 points come at the
 * end of wait8 or wait24. The failure path through wait9 neither records nor pays.
 */
#include "objectives/Level5Complete.h"

#include "engine/audio/AudioMixer.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "progress/ProgressRules.h"

namespace sky {

SKY_DESCRIBE(Level5Complete, d) {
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
  SKY_FIELD(d, LPickGril);
  SKY_FIELD(d, LPickCube);
  SKY_FIELD(d, LDropCube);
  SKY_FIELD(d, LDropGirl);
  SKY_FIELD(d, Player1Rescue);
  SKY_FIELD(d, Player2Rescue);
  SKY_FIELD(d, Player3Rescue);
  SKY_FIELD(d, Player4Rescue);
  SKY_FIELD(d, Complete_Penal);
  SKY_FIELD(d, failPenal);
  SKY_FIELD(d, SecondLevels_FPick);
  SKY_FIELD(d, SecondLevels_SPick);
  SKY_FIELD(d, SecondLevels_FCube);
  SKY_FIELD(d, SecondLevels_SCube);
  SKY_FIELD(d, SecondLevels_PlayerGirls);
  SKY_FIELD(d, SecondLevels_PlayerMan);
  SKY_FIELD(d, SecondLevels_FDropCube);
  SKY_FIELD(d, SecondLevels_SDropCube);
  SKY_FIELD(d, SecondLevels_FDropGirl);
  SKY_FIELD(d, SecondLevels_SDropMan);
  SKY_FIELD(d, a);
}

void Level5Complete::onTriggerEnter(Collider& other) {
  const SceneObject& volume = other.object();
  // Every row is tested, in this order, "Player8" last; tags compare exactly.
  if (volume.compareTag("Player1")) {
    // Only this pick-up changes hands on contact. The later ones, in both layouts, swap the
    // waiting and the carried person inside their sequence, after its 2 s wait.
    Player1Rescue->setActive(true);
    FPickGril->setActive(false);
    wait1();
  }
  if (volume.compareTag("Player2")) wait2();
  if (volume.compareTag("Player3")) wait3();
  if (volume.compareTag("Player4")) wait4();
  if (volume.compareTag("Player5")) wait5();
  if (volume.compareTag("Player6")) wait6();
  if (volume.compareTag("Player7")) wait7();
  if (volume.compareTag("Player9")) wait9();
  if (volume.compareTag("Player21")) wait21();
  if (volume.compareTag("Player22")) wait22();
  if (volume.compareTag("Player23")) wait23();
  if (volume.compareTag("Player24")) {
    // The sequence is still waiting when the level is recorded, so the record comes about 4 s
    // before the panel: 2 s of game time, then 2 s unscaled.
    wait24();
    recordProgress();
  }
  if (volume.compareTag("Player8")) {
    // Here the last person is set down on contact, not after a wait as in wait2, wait4 and wait6,
    // which leaves wait8 only the panel, the freeze and the score.
    Player4Rescue->setActive(false);
    LDropGirl->setActive(true);
    LDropCube->setActive(false);
    wait8();
    recordProgress();
  }
}

void Level5Complete::recordProgress() { a = RecordLevelCompleted(*this, &log()); }

// A scale of 0 stops the clock that wait() counts, so any sequence still in such a wait is held
// until the scale is raised again. This class does not restore the scale or the volume itself.
void Level5Complete::freezeTimeAndSound() {
  time().setTimeScale(0.0f);
  audio().setMasterVolume(0.0f);
}

// All waits count game time but the last one of the win.

TimedSequence Level5Complete::wait1() {
  co_await wait(2);
  FPickCube->setActive(false);
  FDropGrilCube->setActive(true);
}

TimedSequence Level5Complete::wait2() {
  co_await wait(2);
  FDropGrilCube->setActive(false);
  FDropGril->setActive(true);
  SPickCube->setActive(true);
  Player1Rescue->setActive(false);
}

// This class only ever hides SPickGril, as it does the other waiting people, so the scene has to
// start with them active if they are to be seen before their pick-up.
TimedSequence Level5Complete::wait3() {
  co_await wait(2);
  SPickCube->setActive(false);
  SPickGril->setActive(false);
  SDropCube->setActive(true);
  Player2Rescue->setActive(true);
}

TimedSequence Level5Complete::wait4() {
  co_await wait(2);
  SDropCube->setActive(false);
  SDropGirl->setActive(true);
  TPickCube->setActive(true);
  Player2Rescue->setActive(false);
}

TimedSequence Level5Complete::wait5() {
  co_await wait(2);
  TPickCube->setActive(false);
  TPickGril->setActive(false);
  TDropCube->setActive(true);
  Player3Rescue->setActive(true);
}

TimedSequence Level5Complete::wait6() {
  co_await wait(2);
  Player3Rescue->setActive(false);
  LPickCube->setActive(true);
  TDropGirl->setActive(true);
  TDropCube->setActive(false);
}

TimedSequence Level5Complete::wait7() {
  co_await wait(2);
  Player4Rescue->setActive(true);
  LDropCube->setActive(true);
  LPickGril->setActive(false);
  LPickCube->setActive(false);
}

// One wait is enough here because the panel is shown in the same step as the freeze. The freeze
// does not interrupt a sequence that is already running, so the score after it is still added.
TimedSequence Level5Complete::wait8() {
  co_await wait(3);
  Complete_Penal->setActive(true);
  freezeTimeAndSound();
  AddToScore(store(), 300);
}

// Stages already under way are not cancelled by a failure; those still in a game-time wait are
// merely held by the freeze.
TimedSequence Level5Complete::wait9() {
  co_await wait(2);
  failPenal->setActive(true);
  freezeTimeAndSound();
}

// Does for the two-person layout what the "Player1" row and wait1 do together for the other one,
// with the person and the volumes swapped in a single step.
TimedSequence Level5Complete::wait21() {
  co_await wait(2);
  SecondLevels_FPick->setActive(false);
  SecondLevels_PlayerGirls->setActive(true);
  SecondLevels_FCube->setActive(false);
  SecondLevels_FDropCube->setActive(true);
}

TimedSequence Level5Complete::wait22() {
  co_await wait(2);
  SecondLevels_FDropCube->setActive(false);
  SecondLevels_FDropGirl->setActive(true);
  SecondLevels_PlayerGirls->setActive(false);
  SecondLevels_SCube->setActive(true);
}

TimedSequence Level5Complete::wait23() {
  co_await wait(2);
  SecondLevels_SCube->setActive(false);
  SecondLevels_SPick->setActive(false);
  SecondLevels_PlayerMan->setActive(true);
  SecondLevels_SDropCube->setActive(true);
}

TimedSequence Level5Complete::wait24() {
  co_await wait(2);
  SecondLevels_PlayerMan->setActive(false);
  SecondLevels_SDropMan->setActive(true);
  // Freezing before the panel leaves 2 s in which the delivered man is seen in a still, silent
  // scene.
  freezeTimeAndSound();
  // Game time is frozen now: the panel follows on the player's clock.
  co_await waitUnscaled(2);
  Complete_Penal->setActive(true);
  AddToScore(store(), 300);
}

}  // namespace sky
