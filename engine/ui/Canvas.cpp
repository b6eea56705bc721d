#include "engine/ui/Canvas.h"

namespace sky {

SKY_DESCRIBE(Canvas, d) {
  SKY_FIELD(d, referenceResolution);
  SKY_FIELD(d, sortOrder);
  SKY_FIELD(d, matchWidthOrHeight);
  SKY_FIELD(d, safeArea);
}

}  // namespace sky
