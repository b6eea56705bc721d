#include "engine/ui/Canvas.h"

#include "engine/scene/EnabledList.h"

namespace sky {

namespace {

// Bookkeeping, not state: resetting class-wide state leaves it alone.
EnabledList<Canvas>& enabledCanvases() {
  static EnabledList<Canvas> list;
  return list;
}

}  // namespace

SKY_DESCRIBE(Canvas, d) {
  SKY_FIELD(d, referenceResolution);
  SKY_FIELD(d, sortOrder);
  SKY_FIELD(d, matchWidthOrHeight);
  SKY_FIELD(d, safeArea);
}

void Canvas::onEnable() { enabledCanvases().add(this); }

void Canvas::onDisable() { enabledCanvases().remove(this); }

const std::vector<Canvas*>& Canvas::allEnabled() { return enabledCanvases().items(); }

}  // namespace sky
