/*
 * Limits a hull to the drawn primitives that have a volume and answers with a cube for other
 * names, so a backend gets a primitive it can build whatever a scene file says.
 */
#include "engine/physics/HullCollider.h"

#include <algorithm>

namespace sky {

const std::vector<std::string>& hullPrimitiveNames() {
  // Not "plane" (no volume) nor "torus" (its hull would fill the hole).
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const std::string& n : primitiveNames())
      if (n != "plane" && n != "torus") out.push_back(n);
    return out;
  }();
  // Built on the first call and shared afterwards.
  return names;
}

Primitive HullCollider::hullPrimitive() const {
  const auto& names = hullPrimitiveNames();
  return std::find(names.begin(), names.end(), primitive) != names.end() ? primitiveNamed(primitive) : Primitive::Cube;
}

SKY_DESCRIBE(HullCollider, d) {
  SKY_FIELD(d, isTrigger);
  SKY_FIELD(d, center);
  SKY_FIELD(d, primitive, hullPrimitiveNames());
}

}  // namespace sky
