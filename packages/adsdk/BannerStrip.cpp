/*
 * Asks the network for its shown banner on each paint and keeps no copy, so the strip follows
 * loads and hides by itself.
 */
#include "packages/adsdk/BannerStrip.h"

#include <algorithm>
#include <string>

#include "packages/adsdk/Ad.h"
#include "packages/adsdk/AdNetwork.h"

namespace sky::adsdk {

SKY_DESCRIBE(BannerStrip, d) { SKY_FIELD(d, network); }

std::string BannerStrip::shownText() const {
  const AdNetwork* n = network.get();
  const auto banner = n ? n->shownBanner() : nullptr;
  return banner ? "Ad  " + banner->unitId() : std::string();
}

void BannerStrip::paint(ScreenPainter& painter) const {
  const std::string text = shownText();
  if (text.empty()) return;
  const UiRect& r = painter.rect();
  painter.rect(r, {0.96f, 0.96f, 0.9f, 0.95f}, r.size().y * 0.15f);
  // On one line: as large as the strip's height allows, smaller for a long unit.
  const float fits = r.size().x * 0.92f / std::max(1.0f, painter.textWidth(text, 1.0f));
  // For a strip 200 by 40, height allows 16.8. Text 10 wide at size 1 would fit at 18.4, so 16.8
  // is used; text 20 wide gets 9.2.
  painter.text(text, std::min(r.size().y * 0.42f, fits), r, TextAlign::Center, {0.1f, 0.1f, 0.15f, 1.0f});
}

}  // namespace sky::adsdk
