/*
 * Works out the sphere's radius in the world: 0.5 at scale (1, 3, 2) becomes 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace sky {

SKY_DESCRIBE(SphereCollider, d) {
  SKY_FIELD(d, isTrigger);
  SKY_FIELD(d, center);
  SKY_FIELD(d, radius);
}

float SphereCollider::worldRadius() const {
  const glm::vec3 s = worldScale();
  return std::abs(radius) * std::max({s.x, s.y, s.z});
}

}  // namespace sky
