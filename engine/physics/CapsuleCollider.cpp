/*
 * Describes the capsule's fields and derives its world radius and height.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace sky {

SKY_DESCRIBE(CapsuleCollider, d) {
  SKY_FIELD(d, isTrigger);
  SKY_FIELD(d, center);
  SKY_FIELD(d, radius);
  SKY_FIELD(d, height);
  SKY_FIELD(d, direction);
}

namespace {
// Any direction outside 0 to 2 counts as Y.
int capsuleAxis(std::int32_t direction) { return direction >= 0 && direction <= 2 ? direction : 1; }
}  // namespace

float CapsuleCollider::worldRadius() const {
  const glm::vec3 s = worldScale();
  const int axis = capsuleAxis(direction);
  // The remainders pick the two axes across the capsule: for axis 1, they are 2 and 0.
  return std::abs(radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
}

float CapsuleCollider::worldHeight() const {
  return std::max(std::abs(height) * worldScale()[capsuleAxis(direction)], 2.0f * worldRadius());
}

}  // namespace sky
