#pragma once
// tyrerotate: a wheel that always turns, 5 degrees a frame about its own x axis. Per frame, not
// per second: it turns faster at a higher frame rate and goes on while the game is paused.
#include "engine/core/Component.h"

namespace sky {

class tyrerotate : public Component {
  SKY_COMPONENT(tyrerotate)
 public:
  void update() override;
};

}  // namespace sky
