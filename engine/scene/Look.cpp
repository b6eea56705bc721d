#include "engine/scene/Look.h"

namespace sky {

SKY_DESCRIBE(Look, d) {
  SKY_FIELD(d, primitive, {"cube", "sphere", "capsule", "cylinder", "plane", "cone", "wheel", "bevelcube", "wedge", "taper",
                            "torus", "figure"});
  SKY_FIELD(d, colour);
  SKY_FIELD(d, pattern, {"none", "windows", "lanes"});
  SKY_FIELD(d, glow);
}

}  // namespace sky
