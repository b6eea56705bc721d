#include "engine/physics/HullCollider.h"

#include "engine/core/Mesh.h"

namespace sky {

const std::vector<std::string>& hullPrimitiveNames() {
  // Not "plane" (no volume) nor "torus" (its hull would fill the hole).
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const std::string& n : primitiveNames())
      if (n != "plane" && n != "torus") out.push_back(n);
    return out;
  }();
  return names;
}

SKY_DESCRIBE(HullCollider, d) {
  SKY_FIELD(d, isTrigger);
  SKY_FIELD(d, center);
  SKY_FIELD(d, primitive, hullPrimitiveNames());
}

}  // namespace sky
