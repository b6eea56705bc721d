#include "packages/adsdk/BannerStrip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "packages/adsdk/Ad.h"
#include "packages/adsdk/AdNetwork.h"
#include "packages/adsdk/AdRequest.h"

namespace sky::adsdk {
namespace {

// The strip shows the banner the network is showing: none before it loads, the newest of two,
// none while hidden, and the older one once the newer is destroyed.
TEST(BannerStripTest, ShowsTheNetworksShownBannerAndNothingOtherwise) {
  Runtime rt;
  rt.log().setEcho(false);
  auto& ads = rt.scene().createObject("Ads");
  auto& network = ads.addComponent<AdNetwork>();
  network.latency = 0.0f;
  initialize(rt, "app");
  auto& strip = rt.scene().createObject("Strip").addComponent<BannerStrip>();
  strip.network = network.refAs<AdNetwork>();
  rt.frame();

  auto first = BannerView::create(rt, "first", AdSize::Banner, AdPosition::TopRight);
  first->loadAd(AdRequest{});
  EXPECT_EQ(strip.shownText(), "") << "not loaded yet";
  rt.runFrames(2);
  EXPECT_EQ(strip.shownText(), "Ad  first");
  auto second = BannerView::create(rt, "second", AdSize::Banner, AdPosition::TopRight);
  second->loadAd(AdRequest{});
  rt.runFrames(2);
  EXPECT_EQ(strip.shownText(), "Ad  second");
  second->hide();
  EXPECT_EQ(strip.shownText(), "Ad  first") << "the other one still shows";
  first->hide();
  EXPECT_EQ(strip.shownText(), "");
  first->show();
  second->destroy();
  EXPECT_EQ(strip.shownText(), "Ad  first");
  first.reset();
  EXPECT_EQ(strip.shownText(), "") << "gone";
}

}  // namespace
}  // namespace sky::adsdk
