/*
 * Times how long the ad panel stays open and hands that time to onClose.
 */
#include "packages/adsdk/AdScreen.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace sky::adsdk {

SKY_DESCRIBE(AdScreen, d) {
  d.handler("close", &AdScreen::close).handler("visit", &AdScreen::visit);
}

void AdScreen::update() { shown_ += time().unscaledDeltaTime(); }

void AdScreen::close() {
  // However often close is called, onClose runs at most once.
  if (closed_) return;
  closed_ = true;
  scene().destroy(object());
  if (onClose) onClose(shown_);
}

void AdScreen::visit() {
  if (onLeave) onLeave();
}

}  // namespace sky::adsdk
