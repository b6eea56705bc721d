/*
 * Describes the text element's fields, listing three words for each of the two alignments.
 */
#include "engine/ui/Text.h"

namespace sky {

SKY_DESCRIBE(Text, d) {
  SKY_FIELD(d, text);
  SKY_FIELD(d, fontSize);
  SKY_FIELD(d, colour);
  SKY_FIELD(d, alignment, {"left", "center", "right"});
  SKY_FIELD(d, verticalAlignment, {"top", "middle", "bottom"});
}

}  // namespace sky
