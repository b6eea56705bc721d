/*
 * Describes the placement fields; no rectangle is worked out here.
 */
#include "engine/ui/RectPlacement.h"

namespace sky {

SKY_DESCRIBE(RectPlacement, d) {
  SKY_FIELD(d, anchorMin);
  SKY_FIELD(d, anchorMax);
  SKY_FIELD(d, pivot);
  SKY_FIELD(d, anchoredPosition);
  SKY_FIELD(d, size);
}

}  // namespace sky
