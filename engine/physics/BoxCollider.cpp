/*
 * Describes the box's fields and computes its world size, taking negative edges as positive.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace sky {

SKY_DESCRIBE(BoxCollider, d) {
  SKY_FIELD(d, isTrigger);
  SKY_FIELD(d, center);
  SKY_FIELD(d, size);
}

glm::vec3 BoxCollider::worldSize() const { return glm::abs(size) * worldScale(); }

}  // namespace sky
