#include "engine/ui/Image.h"

namespace sky {

SKY_DESCRIBE(Image, d) { d.field("picture", &Image::picture).field("colour", &Image::colour); }

}  // namespace sky
