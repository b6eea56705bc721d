#include "engine/scene/Look.h"

namespace sky {

SKY_DESCRIBE(Look, d) {
  SKY_FIELD(d, primitive, {"cube", "sphere", "capsule", "cylinder", "plane", "cone", "figure"});
  SKY_FIELD(d, colour);
  SKY_FIELD(d, pattern, {"none", "windows", "lanes"});
  SKY_FIELD(d, glow);
  SKY_FIELD(d, build, {"person", "girl", "thug", "goon", "robber", "boss", "hero"});
  SKY_FIELD(d, suit);
  SKY_FIELD(d, pose, {"auto", "idle", "walk", "run", "fly", "hover", "kick", "electric", "laser", "carry", "carried",
                      "hit", "fall", "lie", "cheer", "windUp", "punch"});
}

}  // namespace sky
