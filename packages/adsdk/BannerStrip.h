#pragma once
// BannerStrip: where the banner is drawn. A UI element (in the HUD's top-right corner, above the
// map and clear of every control) that paints the network's shown banner as a strip with its
// unit, and nothing while no banner shows, so an ad never lies over a button.
//
// Fields (scene files): network, the AdNetwork whose banners it shows.
#include "engine/core/Component.h"
#include "engine/render/ScreenPainter.h"

namespace sky::adsdk {

class AdNetwork;

class BannerStrip : public Component, public PaintsOnScreen {
  SKY_COMPONENT(BannerStrip)
 public:
  Ref<AdNetwork> network;

  // "Ad · <unit>" while a banner shows, else empty.
  std::string shownText() const;
  void paint(ScreenPainter& painter) const override;
};

}  // namespace sky::adsdk
