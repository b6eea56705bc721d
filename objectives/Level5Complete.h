#pragma once
// Level5Complete: the missions where the hero rescues several people one after another. Sits
// on the hero; the trigger volumes it meets carry the stage tags. Two scene layouts share it:
// four people (F, S, T, L; "Player1".."Player8") and two (SecondLevels_; "Player21".."Player24").
// A volume tagged "Player9" fails the mission. There is no stage counter: the stage is the set
// of active objects, and each entry starts a fresh, independent run of its tag's sequence.
#include <cstdint>

#include "engine/core/Component.h"

namespace sky {

class Level5Complete : public Component {
  SKY_COMPONENT(Level5Complete)
 public:
  // Four-person layout: waiting person, pick-up volume, drop-off volume, delivered person.
  ObjectRef FPickGril;
  ObjectRef FPickCube;      // "Player1"
  ObjectRef FDropGrilCube;  // "Player2"
  ObjectRef FDropGril;
  ObjectRef SPickGril;
  ObjectRef SPickCube;  // "Player3"
  ObjectRef SDropCube;  // "Player4"
  ObjectRef SDropGirl;
  ObjectRef TPickGril;
  ObjectRef TPickCube;  // "Player5"
  ObjectRef TDropCube;  // "Player6"
  ObjectRef TDropGirl;
  ObjectRef LPickGril;
  ObjectRef LPickCube;  // "Player7"
  ObjectRef LDropCube;  // "Player8"
  ObjectRef LDropGirl;
  // The people as carried in the hero's arms.
  ObjectRef Player1Rescue;
  ObjectRef Player2Rescue;
  ObjectRef Player3Rescue;
  ObjectRef Player4Rescue;
  ObjectRef Complete_Penal;
  ObjectRef failPenal;
  // Two-person layout: the girl, then the man.
  ObjectRef SecondLevels_FPick;
  ObjectRef SecondLevels_SPick;
  ObjectRef SecondLevels_FCube;  // "Player21"
  ObjectRef SecondLevels_SCube;  // "Player23"
  ObjectRef SecondLevels_PlayerGirls;
  ObjectRef SecondLevels_PlayerMan;
  ObjectRef SecondLevels_FDropCube;  // "Player22"
  ObjectRef SecondLevels_SDropCube;  // "Player24"
  ObjectRef SecondLevels_FDropGirl;
  ObjectRef SecondLevels_SDropMan;
  // Level number read from "Levels" when the last person is delivered.
  std::int32_t a = 0;

  void onTriggerEnter(Collider& other) override;

  TimedSequence wait1();
  TimedSequence wait2();
  TimedSequence wait3();
  TimedSequence wait4();
  TimedSequence wait5();
  TimedSequence wait6();
  TimedSequence wait7();
  TimedSequence wait8();
  TimedSequence wait9();
  TimedSequence wait21();
  TimedSequence wait22();
  TimedSequence wait23();
  TimedSequence wait24();

 private:
  void recordProgress();
  void freezeTimeAndSound();
};

}  // namespace sky
