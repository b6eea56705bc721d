#pragma once
// playhorn: the horn of the traffic; the scene object named "horn" carries it.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace sky {

class playhorn : public Component {
  SKY_COMPONENT(playhorn)
 public:
  std::string impact;  // the horn clip
  Ref<AudioSource> audio;

  // Once, at 0.7, over whatever the source is playing.
  void playhorn1();
};

}  // namespace sky
