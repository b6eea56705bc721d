#pragma once
// A sphere collider. Fields (scene files): isTrigger, center, radius. The radius scales by the
// object's largest axis.
#include "engine/physics/Collider.h"

namespace sky {

class SphereCollider : public Collider {
  SKY_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
  Shape shape() const override { return Shape::Sphere; }
  float worldRadius() const;
};

}  // namespace sky
