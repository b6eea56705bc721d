/*
 * Flips the stored map setting on a click and rewrites the label from the store, then and whenever
 * the component is enabled.
 */
#include "mission/MapOrientationChoice.h"

#include "engine/store/StoredSettings.h"
#include "engine/ui/Text.h"
#include "progress/StoredKeys.h"

namespace sky {

SKY_DESCRIBE(MapOrientationChoice, d) {
  SKY_FIELD(d, label);
  d.handler("toggle", &MapOrientationChoice::toggle);
}

void MapOrientationChoice::onEnable() { show(); }

void MapOrientationChoice::toggle() {
  // Anything but 1 counts as turning, so a stored 5 becomes 1.
  store().setInt(keys::MapNorthUp, store().getInt(keys::MapNorthUp) == 1 ? 0 : 1);
  show();
}

void MapOrientationChoice::show() {
  if (Text* text = label.get()) text->text = store().getInt(keys::MapNorthUp) == 1 ? kNorthUp : kTurning;
}

}  // namespace sky
