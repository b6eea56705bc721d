#include "engine/scene/Look.h"

namespace sky {

SKY_DESCRIBE(Look, d) {
  SKY_FIELD(d, primitive, {"cube", "sphere", "capsule", "cylinder", "plane"});
  SKY_FIELD(d, colour);
}

}  // namespace sky
