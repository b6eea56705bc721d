#include "engine/ui/Canvas.h"

namespace sky {

SKY_DESCRIBE(Canvas, d) {
  d.field("referenceResolution", &Canvas::referenceResolution).field("sortOrder", &Canvas::sortOrder);
}

}  // namespace sky
