#pragma once
// A box collider. Fields (scene files): isTrigger, center, size (full edge lengths). The box
// scales with the object per axis.
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace sky {

class BoxCollider : public Collider {
  SKY_COMPONENT(BoxCollider)
 public:
  glm::vec3 size{1.0f};
  Shape shape() const override { return Shape::Box; }
  glm::vec3 worldSize() const;
};

}  // namespace sky
