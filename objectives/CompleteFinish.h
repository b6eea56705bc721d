#pragma once
// CompleteFinish: a finish zone of the rescue missions. When the hero arrives the rescued girl
// stands at the finish, the touch controls go, the completion camera takes over, the level is
// recorded at once and the completion panel follows 5 s later. Time is not frozen. It does not
// remember firing: every arrival repeats all of it, another 300 included.
#include <cstdint>

#include "engine/core/Component.h"

namespace sky {

class CompleteFinish : public Component {
  SKY_COMPONENT(CompleteFinish)
 public:
  ObjectRef CompleteCam;
  ObjectRef Complete_Penal;
  ObjectRef PlayerRescueGirls;  // carried by the hero
  ObjectRef MobileControl;
  ObjectRef RescueeGirl;  // standing at the finish
  ObjectRef PlayerCam;
  std::int32_t a = 0;

  void onTriggerEnter(Collider& other) override;
  TimedSequence Wait();
};

}  // namespace sky
