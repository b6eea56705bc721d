#include "engine/physics/HullCollider.h"

namespace sky {

const std::vector<std::string>& hullPrimitiveNames() {
  // Not "plane" (no volume) nor "torus" (its hull would fill the hole).
  static const std::vector<std::string> names{"cube",  "sphere", "capsule", "cylinder", "cone",
                                              "wheel", "bevelcube", "wedge", "taper"};
  return names;
}

SKY_DESCRIBE(HullCollider, d) {
  SKY_FIELD(d, isTrigger);
  SKY_FIELD(d, center);
  SKY_FIELD(d, primitive, hullPrimitiveNames());
}

}  // namespace sky
