#pragma once
// LoadingBar: on a loading panel, fills its slider from empty to full over `fillSeconds`
// while the panel is active, starting empty each time the panel opens. The hero selection
// starts the mission when the slider runs full. It follows the unscaled frame time, so a
// frozen game (time scale 0) cannot stall it.
#include "engine/core/Component.h"

namespace sky {

class Slider;

class LoadingBar : public Component {
  SKY_COMPONENT(LoadingBar)
 public:
  Ref<Slider> slider;
  float fillSeconds = 2.0f;

  void onEnable() override;
  void update() override;
};

}  // namespace sky
