/*
 * Checks the simulated ad network: loads that take unscaled time, interstitials and videos shown
 * on a screen made from a template, and the events they raise. A load needs initialize() first,
 * completes during an update once its latency has passed, and reaches its handlers one frame
 * later. The tests therefore check the frame number written with each event; the constructor uses
 * up frame 1. Showing an ad uses up its load, so each further showing needs a new one.
 */
#include "packages/adsdk/AdNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "packages/adsdk/Ad.h"
#include "packages/adsdk/AdScreen.h"

namespace sky::adsdk {
namespace {

// A scene with the network (0.5 s loads, 5 s videos) and an ad screen template made in code;
// every event an ad raises is written down with the frame it came in.
class AdNetworkTest : public ::testing::Test {
 protected:
  // At this step the 0.5 s latency is exactly 5 frames.
  static constexpr double kFrame = 0.1;

  AdNetworkTest() {
    rt.log().setEcho(false);
    network = &rt.scene().createObject("Network").addComponent<AdNetwork>();
    network->screen = std::make_shared<Template>("Screen", [](Scene& s) {
      auto root = s.createDetached("Screen");
      root->addComponent<AdScreen>();
      return root;
    });
    rt.frame(kFrame);  // the network is running
  }
  // The overrides are shared by all networks in the process, so they are put back to empty or a
  // forced fill or latency would carry over into the next test.
  ~AdNetworkTest() override { AdNetwork::overrides() = {}; }

  // Subscribes to the five events through member pointers and writes each as "unit what: message
  // @frame", for example "late failed: No fill @8". One list serves all ads, so it also shows the
  // order between them.
  template <class A>
  void listen(A& ad) {
    for (auto [event, name] : {std::pair{&Ad::OnAdLoaded, "loaded"}, std::pair{&Ad::OnAdFailedToLoad, "failed"},
                               std::pair{&Ad::OnAdOpening, "opening"}, std::pair{&Ad::OnAdClosed, "closed"},
                               std::pair{&Ad::OnAdLeavingApplication, "left"}})
      ad.*event += [this, what = std::string(name)](const Ad& sender, const AdEventArgs& args) {
        events.push_back(sender.unitId() + " " + what + (args.message.empty() ? "" : ": " + args.message) + " @" +
                         std::to_string(rt.frameCount()));
      };
  }
  // A closed screen can still be found by its path while it waits to be destroyed, so it is
  // treated as gone already.
  AdScreen* screen() {
    SceneObject* o = rt.scene().findPath("/Screen");
    return o && !o->destroyPending() ? o->getComponent<AdScreen>() : nullptr;
  }

  Runtime rt;
  AdNetwork* network = nullptr;
  std::vector<std::string> events;
};

TEST_F(AdNetworkTest, LoadsCompleteAfterTheLatencyInUnscaledTimeAndReachHandlersNextFrame) {
  initialize(rt, kSampleAppId);
  auto banner = BannerView::create(rt, "b", AdSize::Banner, AdPosition::TopRight);
  listen(*banner);
  rt.time().setTimeScale(0.0f);  // paused: loads go on
  banner->loadAd(AdRequest{});
  // The load starts after frame 1, so frames 2 to 5 make up 0.4 s. Frame 6 reaches 0.5 s and the
  // event follows in frame 7.
  rt.runFrames(4, kFrame);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(banner->isLoaded());
  rt.frame(kFrame);  // 0.5 s: the load completes in this frame's update ...
  EXPECT_TRUE(banner->isLoaded());
  EXPECT_TRUE(events.empty()) << "... and its event waits for the next frame";
  rt.frame(kFrame);
  EXPECT_EQ(events, std::vector<std::string>{"b loaded @7"});
  EXPECT_TRUE(banner->visible()) << "a loaded banner shows by default";
  banner->hide();
  EXPECT_FALSE(banner->visible());
}

TEST_F(AdNetworkTest, WithoutFillOrBeforeInitializeALoadFailsWithAMessage) {
  auto early = InterstitialAd::create(rt, "early");
  listen(*early);
  early->loadAd(AdRequest{});
  // A refusal for want of initialize() does not wait for the latency: it is heard in the next
  // frame, number 2.
  rt.frame(kFrame);
  initialize(rt, "app");
  network->fill = false;
  auto late = InterstitialAd::create(rt, "late");
  listen(*late);
  late->loadAd(AdRequest{});
  // The load starts after frame 2, runs out in frame 7 and is heard in frame 8, so a load without
  // fill fails only after the full latency.
  rt.runFrames(7, kFrame);
  EXPECT_EQ(events, (std::vector<std::string>{"early failed: the SDK is not initialized @2",
                                              "late failed: No fill @8"}));
  EXPECT_FALSE(late->isLoaded());

  // The command line wins over the field.
  AdNetwork::overrides().fill = true;
  // With no latency the load completes in the first of the two frames below. The field still says
  // there is no fill, so success can come only from the override.
  AdNetwork::overrides().latency = 0.0f;
  late->loadAd(AdRequest{});
  rt.runFrames(2, kFrame);
  EXPECT_TRUE(late->isLoaded());
}

TEST_F(AdNetworkTest, ADestroyedOrReloadedAdHearsNothingOfTheLoadItDropped) {
  initialize(rt, "app");
  auto gone = InterstitialAd::create(rt, "gone");
  auto again = InterstitialAd::create(rt, "again");
  listen(*gone);
  listen(*again);
  gone->loadAd(AdRequest{});
  again->loadAd(AdRequest{});
  rt.runFrames(3, kFrame);
  again->loadAd(AdRequest{});  // replaces the first load
  gone->destroy();
  // These are frames 5 to 8. The dropped loads would have completed in frame 6 and been heard in
  // frame 7. The second load starts after frame 4, completes in frame 9 and is heard in frame 10.
  rt.runFrames(4, kFrame);
  EXPECT_TRUE(events.empty());
  rt.runFrames(4, kFrame);
  EXPECT_EQ(events, std::vector<std::string>{"again loaded @10"});
  gone.reset();
  EXPECT_EQ(rt.log().lines().size(), 0u);
}

TEST_F(AdNetworkTest, AnInterstitialShowsOnceOverTheGameAndClosingItRaisesClosed) {
  initialize(rt, "app");
  auto ad = InterstitialAd::create(rt, "i");
  listen(*ad);
  ad->show();
  EXPECT_EQ(screen(), nullptr) << "not loaded: nothing to show";
  ad->loadAd(AdRequest{});
  rt.runFrames(6, kFrame);
  ad->show();
  ASSERT_NE(screen(), nullptr);
  EXPECT_FALSE(ad->isLoaded()) << "used up by showing";
  // The load is already used up, so this call does nothing, and the event list below holds a
  // single "opening".
  ad->show();
  rt.frame(kFrame);
  // Visiting raises "left" and closing raises "closed". Both arrive in the next frame, in the
  // order in which they were raised.
  screen()->visit();
  screen()->close();
  rt.runFrames(2, kFrame);
  EXPECT_EQ(screen(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"i loaded @7", "i opening @8", "i left @9", "i closed @9"}));
}

TEST_F(AdNetworkTest, AVideoIsFinishedWhenWatchedToItsEndSkippedWhenClosedEarlyFailedWhenNotReady) {
  std::vector<ShowResult> results;
  ShowOptions options{[&results](ShowResult r) { results.push_back(r); }};
  // Asked for before initialize(), so the callback gets Failed and no video is counted as shown.
  RewardedVideo::show(rt, "", options);
  RewardedVideo::initialize(rt, "game", true);
  EXPECT_TRUE(network->videoTestMode());
  EXPECT_FALSE(RewardedVideo::isReady(rt));
  // initialize() starts the first load by itself; no separate load call is needed.
  rt.runFrames(6, kFrame);
  EXPECT_TRUE(RewardedVideo::isReady(rt, "rewardedVideo"));

  RewardedVideo::show(rt, "rewardedVideo", options);
  EXPECT_FALSE(RewardedVideo::isReady(rt));
  // Just past the 5 s length, so the close below counts as Finished. The later video is closed
  // after 10 frames, 1 s, and counts as Skipped.
  rt.runFrames(51, kFrame);  // 5.1 s
  screen()->close();
  rt.runFrames(6, kFrame);
  ASSERT_TRUE(RewardedVideo::isReady(rt)) << "the next video loads after a close";
  RewardedVideo::show(rt, "", options);
  rt.runFrames(10, kFrame);
  screen()->close();
  rt.frame(kFrame);
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Finished, ShowResult::Skipped}));
  EXPECT_EQ(network->videosShown(), (std::vector<std::string>{"rewardedVideo", ""}));
}

TEST_F(AdNetworkTest, WithNoNetworkInTheSceneLoadsFailAndVideosAreNotReady) {
  // A second runtime of its own, since the fixture's scene already holds a network.
  Runtime bare;
  bare.log().setEcho(false);
  initialize(bare, "app");
  EXPECT_TRUE(bare.log().contains("error: the ad SDK found no AdNetwork in scene \"\""));
  auto ad = InterstitialAd::create(bare, "x");
  std::string message;
  ad->OnAdFailedToLoad += [&message](const Ad&, const AdEventArgs& a) { message = a.message; };
  ad->loadAd(AdRequest{});
  // The missing network is logged by initialize(), but the ad still reports its failure through
  // the event, one frame after the load call, so a caller needs no special case.
  bare.frame();
  EXPECT_EQ(message, "no ad network in this scene");
  EXPECT_FALSE(RewardedVideo::isReady(bare));
}

}  // namespace
}  // namespace sky::adsdk
