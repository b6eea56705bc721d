#include "frontend/LoadingBar.h"

#include "engine/runtime/Runtime.h"
#include "engine/ui/Slider.h"

namespace sky {

SKY_DESCRIBE(LoadingBar, d) {
  SKY_FIELD(d, slider);
  SKY_FIELD(d, fillSeconds);
}

void LoadingBar::onEnable() { slider->setValue(slider->minValue); }

void LoadingBar::update() {
  const float span = slider->maxValue - slider->minValue;
  // A fill time of 0 or less fills the bar in one frame.
  const float share = fillSeconds > 0.0f ? time().unscaledDeltaTime() / fillSeconds : 1.0f;
  slider->setValue(slider->value + share * span);
}

}  // namespace sky
