#include "engine/scene/Look.h"

#include "engine/render/SurfacePattern.h"

namespace sky {

SKY_DESCRIBE(Look, d) {
  SKY_FIELD(d, primitive, {"cube", "sphere", "capsule", "cylinder", "plane", "cone", "wheel", "bevelcube", "wedge", "taper",
                            "torus", "figure"});
  SKY_FIELD(d, colour);
  SKY_FIELD(d, pattern, surfacePatternNames());
  SKY_FIELD(d, glow);
  SKY_FIELD(d, build, {"person", "girl", "thug", "goon", "robber", "boss", "hero"});
  SKY_FIELD(d, suit);
  SKY_FIELD(d, pose, {"auto", "idle", "walk", "run", "fly", "hover", "kick", "electric", "laser", "carry", "carried",
                      "hit", "fall", "lie", "cheer", "windUp", "punch"});
}

}  // namespace sky
