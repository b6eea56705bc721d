/*
 * Describes an image's picture and styling fields; it adds no behaviour.
 */
#include "engine/ui/Image.h"

namespace sky {

SKY_DESCRIBE(Image, d) {
  SKY_FIELD(d, picture);
  SKY_FIELD(d, colour);
  SKY_FIELD(d, cornerRadius);
}

}  // namespace sky
