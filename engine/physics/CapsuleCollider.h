#pragma once
// A capsule collider. Fields (scene files): isTrigger, center, radius, height (end to end) and
// direction (the capsule's axis: 0 = X, 1 = Y, 2 = Z). The height scales by the object's scale
// along that axis, the radius by the larger of the other two.
#include <cstdint>

#include "engine/physics/Collider.h"

namespace sky {

class CapsuleCollider : public Collider {
  SKY_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.0f;
  std::int32_t direction = 1;  // axis: 0 = X, 1 = Y, 2 = Z
  Shape shape() const override { return Shape::Capsule; }
  // Never shorter than its two end caps.
  float worldRadius() const;
  float worldHeight() const;
};

}  // namespace sky
