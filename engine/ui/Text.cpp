#include "engine/ui/Text.h"

namespace sky {

SKY_DESCRIBE(Text, d) {
  d.field("text", &Text::text).field("fontSize", &Text::fontSize).field("colour", &Text::colour);
}

}  // namespace sky
