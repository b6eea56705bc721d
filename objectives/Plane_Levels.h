#pragma once
// Plane_Levels: the plane missions, three people rescued one after another. Sits on the hero;
// the trigger volumes it meets carry the stage tags "Player11".."Player16". As in the other
// multi-stage rescues there is no stage counter: the stage is the set of active objects, and
// each entry starts a fresh, independent run of its tag's sequence.
#include <cstdint>

#include "engine/core/Component.h"

namespace sky {

class Plane_Levels : public Component {
  SKY_COMPONENT(Plane_Levels)
 public:
  // Per person: waiting, pick-up volume, drop-off volume, delivered.
  ObjectRef FPickGril;
  ObjectRef FPickCube;      // "Player11"
  ObjectRef FDropGrilCube;  // "Player12"
  ObjectRef FDropGril;
  ObjectRef SPickGril;
  ObjectRef SPickCube;  // "Player13"
  ObjectRef SDropCube;  // "Player14"
  ObjectRef SDropGirl;
  ObjectRef TPickGril;
  ObjectRef TPickCube;  // "Player15"
  ObjectRef TDropCube;  // "Player16"
  ObjectRef TDropGirl;
  // The people as carried in the hero's arms.
  ObjectRef Player1Rescue;
  ObjectRef Player2Rescue;
  ObjectRef Player3Rescue;
  ObjectRef Complete_Penal;
  // Level number read from "Levels" when the third person is delivered.
  std::int32_t a = 0;

  void onTriggerEnter(Collider& other) override;

  TimedSequence wait1();
  TimedSequence wait2();
  TimedSequence wait3();
  TimedSequence wait4();
  TimedSequence wait5();
  TimedSequence wait6();
};

}  // namespace sky
