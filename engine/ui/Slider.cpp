/*
 * Clamps a slider's value to its range and turns it into a 0..1 fraction.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

namespace sky {

SKY_DESCRIBE(Slider, d) {
  SKY_FIELD(d, minValue);
  SKY_FIELD(d, maxValue);
  SKY_FIELD(d, value);
}

void Slider::setValue(float v) {
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  value = std::clamp(v, lo, hi);
}

float Slider::normalizedValue() const {
  // Reversed bounds work too: from 10 to 0, value 8 gives -2 / -10 = 0.2.
  const float span = maxValue - minValue;
  if (span == 0.0f) return 0.0f;
  return std::clamp((value - minValue) / span, 0.0f, 1.0f);
}

}  // namespace sky
