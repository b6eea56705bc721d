#pragma once
// A slider: a value between minValue and maxValue, shown as a filled bar (a loading bar, a
// volume control).
#include "engine/core/Component.h"

namespace sky {

class Slider : public Component {
  SKY_COMPONENT(Slider)
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;

  // Kept inside minValue..maxValue, as a bar cannot be fuller than full.
  void setValue(float v);
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
};

}  // namespace sky
