/*
 * Runs the ad manager against a simulated ad network and checks which identifiers it picks, what
 * its requests carry and what its show calls do. Each test builds an AdsScene, sets any fields it
 * needs before the first frame, then calls startAndLoad so the components start and the loads
 * finish. Results are read from the network, the manager's public fields, the scene and the log,
 * so the wording of some log lines is part of what is tested.
 */
#include "ads/AdsManagerAM.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/ClassWide.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "packages/adsdk/Ad.h"
#include "packages/adsdk/AdNetwork.h"
#include "packages/adsdk/AdScreen.h"

namespace sky {
namespace {

// The manager and a network with instant loads, configured per test before the first frame.
struct AdsScene {
  AdsScene() {
    // State held by a class, such as AdsManagerAM::instance, can outlast one scene, so it is reset
    // before this scene's manager is made.
    resetClassWideState();
    rt.log().setEcho(false);
    SceneObject& o = rt.scene().createObject("Ads");
    network = &o.addComponent<adsdk::AdNetwork>();
    network->latency = 0.0f;
    // The root must be named "Screen" because the tests look for a shown ad at "/Screen".
    network->screen = std::make_shared<Template>("Screen", [](Scene& s) {
      auto root = s.createDetached("Screen");
      root->addComponent<adsdk::AdScreen>();
      return root;
    });
    manager = &o.addComponent<AdsManagerAM>();
    manager->androidAdsAppId = "live-app";
    manager->androidAdsBanner = "live-banner";
    manager->androidAdsInterstitial = "live-interstitial";
    manager->androidVideoGameId = "video-game";
  }
  void startAndLoad() { rt.runFrames(3); }
  // Counts by exact match over the whole log, so the result is a running total of openings and
  // does not drop when a screen closes.
  int screensOpened() {
    int n = 0;
    for (const auto& line : rt.log().lines()) n += line == "HandleInterstitialOpened event received" ? 1 : 0;
    return n;
  }
  bool videoOnScreen() { return !network->videosShown().empty(); }

  // Owns the scene in which both components below live, so the two pointers are good only as long
  // as this struct.
  Runtime rt;
  adsdk::AdNetwork* network = nullptr;
  AdsManagerAM* manager = nullptr;
};

TEST(AdsManagerAMTest, TestAndLiveModesChooseTheirIdentifiersAndEveryRequestCarriesTheTargeting) {
  struct Case {
    AdsManagerAM::Mode mode;
    AdsManagerAM::TestingDevice device;
    const char* app;
    const char* banner;
    const char* interstitial;
    const char* deviceId;
  };
  // The last row casts 7 to reach the fallback for an unknown device: the live identifiers still
  // apply, and only the device id becomes the placeholder.
  const Case cases[] = {
      {AdsManagerAM::Mode::Test, AdsManagerAM::TestingDevice::J7, adsdk::kSampleAppId, adsdk::kSampleBannerUnit,
       adsdk::kSampleInterstitialUnit, "983109234ECF7CCC598F5DA08D71E421"},
      {AdsManagerAM::Mode::Live, AdsManagerAM::TestingDevice::Ardolin, "live-app", "live-banner", "live-interstitial",
       "5B58439DD4E639722877C9637B68912E"},
      {AdsManagerAM::Mode::Live, static_cast<AdsManagerAM::TestingDevice>(7), "live-app", "live-banner",
       "live-interstitial", AdsManagerAM::kPlaceholderDevice},
  };
  for (const Case& c : cases) {
    // A new scene for each row, because the mode and device have to be in place before the manager
    // starts.
    AdsScene fresh;
    fresh.manager->gameMode = c.mode;
    fresh.manager->device = c.device;
    // The video test flag is a separate field from gameMode, so it is set to match; the
    // videoTestMode check below depends on that.
    fresh.manager->VideoTestAdCheck = c.mode == AdsManagerAM::Mode::Test;
    fresh.startAndLoad();
    AdsManagerAM& m = *fresh.manager;
    SCOPED_TRACE(c.app);
    EXPECT_EQ(AdsManagerAM::instance.get().get(), &m);
    EXPECT_EQ(m.isTestMode, c.mode == AdsManagerAM::Mode::Test);
    EXPECT_EQ(fresh.network->appId(), std::optional<std::string>(c.app));
    EXPECT_EQ(m.bannerView->unitId(), c.banner);
    EXPECT_EQ(m.bannerView->position(), adsdk::AdPosition::TopRight);
    EXPECT_EQ(m.interstitial->unitId(), c.interstitial);
    EXPECT_EQ(fresh.network->videoGameId(), std::optional<std::string>("video-game"));
    EXPECT_EQ(fresh.network->videoTestMode(), m.isTestMode);
    // The casts give the banner and the interstitial one common type, which the braced list needs.
    for (const adsdk::Ad* ad : {static_cast<const adsdk::Ad*>(m.bannerView.get()),
                                static_cast<const adsdk::Ad*>(m.interstitial.get())}) {
      const auto& r = *ad->lastRequest();
      EXPECT_EQ(r.testDevices, (std::vector<std::string>{"SIMULATOR", c.deviceId}));
      EXPECT_EQ(r.keywords, std::vector<std::string>{"game"});
      EXPECT_EQ(r.gender, adsdk::Gender::Male);
      EXPECT_EQ(r.birthday, (adsdk::Birthday{1985, 1, 1}));
      EXPECT_EQ(r.childDirected, std::optional<bool>(false));
      EXPECT_EQ(r.extras, (std::vector<std::pair<std::string, std::string>>{{"color_bg", "9B30FF"}}));
    }
    EXPECT_TRUE(fresh.rt.log().contains("HandleAdLoaded event received"));
    EXPECT_TRUE(fresh.rt.log().contains("HandleInterstitialLoaded event received"));
  }
}

TEST(AdsManagerAMTest, ShowInterstitialShowsTheLoadedOneThenAsksForANewOne) {
  AdsScene s;
  s.startAndLoad();
  // A copy, so the first ad can still be compared and queried after the manager has moved on to
  // another.
  const auto first = s.manager->interstitial;
  s.manager->ShowInterstitial();
  EXPECT_NE(s.rt.scene().findPath("/Screen"), nullptr) << "the first call shows it";
  s.manager->ShowInterstitial();
  EXPECT_NE(s.manager->interstitial, first) << "the second call found none loaded and asked for a new one";
  EXPECT_FALSE(first->isLoaded());
  // The one asked for arrives; nothing else was shown.
  s.rt.runFrames(2);
  EXPECT_TRUE(s.manager->interstitial->isLoaded());
  // A second ad shown by mistake would leave a third root here.
  EXPECT_EQ(s.rt.scene().roots().size(), 2u) << "the manager's object and one ad screen";
}

TEST(AdsManagerAMTest, ShowAdAlternatesAndAnyOtherCounterDoesNothing) {
  AdsScene s;
  s.startAndLoad();
  s.manager->ShowAd();  // interstitial
  // The opening is counted from its log line, so a frame runs first to let the screen open.
  s.rt.frame();
  EXPECT_EQ(s.screensOpened(), 1);
  EXPECT_FALSE(s.videoOnScreen());
  s.manager->ShowAd();  // video
  EXPECT_TRUE(s.videoOnScreen());
  EXPECT_EQ(s.manager->counter, 0);
  // 0 and 1 are the two turns; 2 is neither, so the call must leave the counter at 2 and both
  // totals at one.
  s.manager->counter = 2;
  s.manager->ShowAd();
  s.rt.frame();
  EXPECT_EQ(s.manager->counter, 2);
  EXPECT_EQ(s.screensOpened(), 1);
  EXPECT_EQ(s.network->videosShown().size(), 1u);
}

TEST(AdsManagerAMTest, VideosThatAreNotReadyFallBackOnlyForShowVideoAd) {
  AdsScene s;
  // With no fill nothing ever loads, so both the videos and the interstitial stay unready.
  s.network->fill = false;
  s.startAndLoad();
  const auto before = s.manager->interstitial;
  s.manager->ShowVideoUnlockLevels();
  s.manager->ShowVideoGiveCash();
  s.manager->ShowVideoSkiThisLevel();
  s.manager->ShowRewardedAd();
  // The identity of the interstitial shows whether a fallback ran: ShowInterstitial replaces an ad
  // that is not loaded.
  EXPECT_EQ(s.manager->interstitial, before) << "the other video operations do nothing";
  s.manager->ShowVideoAd();
  EXPECT_NE(s.manager->interstitial, before) << "ShowVideoAd falls back to ShowInterstitial, which asks again";
  s.rt.frame();
  EXPECT_FALSE(s.rt.log().contains("The ad failed to be shown."));
}

}  // namespace
}  // namespace sky
