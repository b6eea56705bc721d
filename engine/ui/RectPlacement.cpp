#include "engine/ui/RectPlacement.h"

namespace sky {

SKY_DESCRIBE(RectPlacement, d) {
  d.field("anchorMin", &RectPlacement::anchorMin)
      .field("anchorMax", &RectPlacement::anchorMax)
      .field("pivot", &RectPlacement::pivot)
      .field("anchoredPosition", &RectPlacement::anchoredPosition)
      .field("size", &RectPlacement::size);
}

}  // namespace sky
