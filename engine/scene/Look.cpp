#include "engine/scene/Look.h"

namespace sky {

SKY_DESCRIBE(Look, d) {
  d.field("primitive", &Look::primitive, {"cube", "sphere", "capsule", "cylinder", "plane"}).field("colour", &Look::colour);
}

}  // namespace sky
