#pragma once
// splash: in the first scene of the build list; loads the menu (build-list index 1) after
// `time` seconds of game time.
#include "engine/core/Component.h"

namespace sky {

class splash : public Component {
  SKY_COMPONENT(splash)
 public:
  float time = 0.0f;

  void start() override;
  // The delayed call's target.
  void splashhhh();
};

}  // namespace sky
