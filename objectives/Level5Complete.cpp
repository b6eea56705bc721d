#include "objectives/Level5Complete.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "progress/ProgressRules.h"

namespace sky {

SKY_DESCRIBE(Level5Complete, d) {
  d.field("FPickGril", &Level5Complete::FPickGril)
      .field("FPickCube", &Level5Complete::FPickCube)
      .field("FDropGrilCube", &Level5Complete::FDropGrilCube)
      .field("FDropGril", &Level5Complete::FDropGril)
      .field("SPickGril", &Level5Complete::SPickGril)
      .field("SPickCube", &Level5Complete::SPickCube)
      .field("SDropCube", &Level5Complete::SDropCube)
      .field("SDropGirl", &Level5Complete::SDropGirl)
      .field("TPickGril", &Level5Complete::TPickGril)
      .field("TPickCube", &Level5Complete::TPickCube)
      .field("TDropCube", &Level5Complete::TDropCube)
      .field("TDropGirl", &Level5Complete::TDropGirl)
      .field("LPickGril", &Level5Complete::LPickGril)
      .field("LPickCube", &Level5Complete::LPickCube)
      .field("LDropCube", &Level5Complete::LDropCube)
      .field("LDropGirl", &Level5Complete::LDropGirl)
      .field("Player1Rescue", &Level5Complete::Player1Rescue)
      .field("Player2Rescue", &Level5Complete::Player2Rescue)
      .field("Player3Rescue", &Level5Complete::Player3Rescue)
      .field("Player4Rescue", &Level5Complete::Player4Rescue)
      .field("Complete_Penal", &Level5Complete::Complete_Penal)
      .field("failPenal", &Level5Complete::failPenal)
      .field("SecondLevels_FPick", &Level5Complete::SecondLevels_FPick)
      .field("SecondLevels_SPick", &Level5Complete::SecondLevels_SPick)
      .field("SecondLevels_FCube", &Level5Complete::SecondLevels_FCube)
      .field("SecondLevels_SCube", &Level5Complete::SecondLevels_SCube)
      .field("SecondLevels_PlayerGirls", &Level5Complete::SecondLevels_PlayerGirls)
      .field("SecondLevels_PlayerMan", &Level5Complete::SecondLevels_PlayerMan)
      .field("SecondLevels_FDropCube", &Level5Complete::SecondLevels_FDropCube)
      .field("SecondLevels_SDropCube", &Level5Complete::SecondLevels_SDropCube)
      .field("SecondLevels_FDropGirl", &Level5Complete::SecondLevels_FDropGirl)
      .field("SecondLevels_SDropMan", &Level5Complete::SecondLevels_SDropMan)
      .field("a", &Level5Complete::a);
}

void Level5Complete::onTriggerEnter(Collider& other) {
  const SceneObject& volume = other.object();
  // Every row is tested, in this order, "Player8" last; tags compare exactly.
  if (volume.compareTag("Player1")) {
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
    wait24();
    recordProgress();
  }
  if (volume.compareTag("Player8")) {
    Player4Rescue->setActive(false);
    LDropGirl->setActive(true);
    LDropCube->setActive(false);
    wait8();
    recordProgress();
  }
}

void Level5Complete::recordProgress() { a = RecordLevelCompleted(store(), &log()); }

void Level5Complete::freezeTimeAndSound() {
  time().setTimeScale(0.0f);
  audio().setMasterVolume(0.0f);
}

// All waits count game time.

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

TimedSequence Level5Complete::wait8() {
  co_await wait(3);
  Complete_Penal->setActive(true);
  freezeTimeAndSound();
  AddToScore(store(), 300);
}

TimedSequence Level5Complete::wait9() {
  co_await wait(2);
  failPenal->setActive(true);
  freezeTimeAndSound();
}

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
  freezeTimeAndSound();
  // Game time is frozen now: the panel waits until something lets time run again.
  co_await wait(2);
  Complete_Penal->setActive(true);
  AddToScore(store(), 300);
}

}  // namespace sky
