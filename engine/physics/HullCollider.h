#pragma once
// A collider shaped like one of the drawn shapes (a Look's primitive): the convex hull of that
// shape at the object's world scale, so a sloping roof or a round tank is solid where it is
// drawn. Fields (scene files): isTrigger, center, primitive (a solid shape's name: "wedge",
// "taper", "cylinder", ...).
#include <string>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/physics/Collider.h"

namespace sky {

class HullCollider : public Collider {
  SKY_COMPONENT(HullCollider)
 public:
  std::string primitive = "cube";
  Shape shape() const override { return Shape::Hull; }
  // The shape the hull is made of: its primitive's, or a cube for a name no hull takes.
  Primitive hullPrimitive() const;
};

// The shapes a hull can take: every drawn primitive that encloses a volume.
const std::vector<std::string>& hullPrimitiveNames();

}  // namespace sky
