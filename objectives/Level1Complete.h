#pragma once
// Level1Complete: the finish of a street level with a car driving along its path. When the
// hero arrives the car's camera takes over from the hero's, the touch controls go, the car halts
// and a character at the car shows; the level is recorded at once and the completion panel
// follows 5 s later. Time keeps running and nothing is muted. Its volume stays, so every arrival
// repeats all of it, another 300 included.
#include <cstdint>

#include "engine/core/Component.h"

namespace sky {

class Level1Complete : public Component {
  SKY_COMPONENT(Level1Complete)
 public:
  ObjectRef ZigCar;  // carries a PathMover
  ObjectRef ZigCarCharacter;
  ObjectRef CarCamera;
  ObjectRef Complete_Penal;
  ObjectRef PlayerCam;
  ObjectRef MobileControl;
  std::int32_t a = 0;

  void onTriggerEnter(Collider& other) override;
  TimedSequence wait();
};

}  // namespace sky
