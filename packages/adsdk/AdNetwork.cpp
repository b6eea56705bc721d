/*
 * Simulates ad loading and showing on a clock of its own. Delayed work goes into pending_ and runs
 * from update() once due; events and video results leave through the runtime's queue, so handlers
 * run after the call that caused them has returned. A banner or interstitial load ends in a loaded
 * or failed event, while a video load only sets videoReady_. Interstitials and videos open the
 * same template panel and learn how it ended through the callbacks placed on it. initialize has to
 * come before load, or the load fails.
 */
#include "packages/adsdk/AdNetwork.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "packages/adsdk/Ad.h"
#include "packages/adsdk/AdScreen.h"

namespace sky::adsdk {

SKY_DESCRIBE(AdNetwork, d) {
  SKY_FIELD(d, fill);
  SKY_FIELD(d, latency);
  SKY_FIELD(d, videoLength);
  SKY_FIELD(d, screen);
}

AdNetwork::Overrides& AdNetwork::overrides() {
  static Overrides o;
  return o;
}

AdNetwork* AdNetwork::of(Runtime& runtime) {
  // A walk of the tree, not of the scene's component order, which may be in use by the caller.
  for (const auto& root : runtime.scene().roots())
    if (auto* network = root->getComponentInChildren<AdNetwork>()) return network;
  return nullptr;
}

bool AdNetwork::fills() const { return overrides().fill.value_or(fill); }

// A negative setting counts as no delay. Even then the work waits for an update(), so a load never
// completes inside the call that started it.
float AdNetwork::loadLatency() const { return std::max(0.0f, overrides().latency.value_or(latency)); }

void AdNetwork::post(Runtime& runtime, const std::shared_ptr<Ad>& ad, AdEvent Ad::*event, AdEventArgs args) {
  // The queued event holds the ad weakly, so it does not keep a dropped ad alive. Destruction is
  // checked on delivery, since the ad may be destroyed between the post and the next frame.
  runtime.post([&runtime, weak = std::weak_ptr<Ad>(ad), event, args = std::move(args)] {
    const auto target = weak.lock();
    if (!target || target->destroyed()) return;
    try {
      ((*target).*event).raise(*target, args);
    } catch (const std::exception& e) {
      runtime.log().note("error: an ad event handler of " + target->unitId() + " failed: " + e.what());
    }
  });
}

void AdNetwork::after(double seconds, std::function<void()> work) {
  pending_.push_back({clock_ + seconds, std::move(work)});
}

void AdNetwork::update() {
  clock_ += time().unscaledDeltaTime();
  // Work may queue more work; take what is due first.
  std::vector<Pending> due;
  // Work not yet due moves to the front and due work to the back, each keeping its queue order. At
  // clock_ 2.0, due times 1.9, 2.5, 2.0 become 2.5 | 1.9, 2.0. Due work therefore runs in the
  // order it was queued, not by due time.
  auto split = std::stable_partition(pending_.begin(), pending_.end(), [this](const Pending& p) { return p.due > clock_; });
  std::move(split, pending_.end(), std::back_inserter(due));
  pending_.erase(split, pending_.end());
  for (auto& p : due) p.work();
}

std::shared_ptr<BannerView> AdNetwork::shownBanner() const {
  for (auto it = banners_.rbegin(); it != banners_.rend(); ++it)
    if (auto banner = it->lock(); banner && !banner->destroyed() && banner->visible()) return banner;
  return nullptr;
}

void AdNetwork::load(const std::shared_ptr<Ad>& ad) {
  if (auto banner = std::dynamic_pointer_cast<BannerView>(ad)) {
    // Forget the ones gone, so a long session's reloads do not pile up.
    banners_.erase(std::remove_if(banners_.begin(), banners_.end(), [](const auto& b) { return b.expired(); }), banners_.end());
    banners_.push_back(banner);
  }
  // A new number makes any load still waiting for this ad stale. Two loads in a row take 1 and 2;
  // when the first wait ends, 1 no longer matches 2, so it ends without an event and only the
  // second reports.
  const unsigned number = ++ad->loadNumber_;
  ad->loaded_ = false;
  if (!appId_) {
    post(runtime(), ad, &Ad::OnAdFailedToLoad, {"the SDK is not initialized"});
    return;
  }
  after(loadLatency(), [this, weak = std::weak_ptr<Ad>(ad), number] {
    const auto target = weak.lock();
    // A later load replaced this one, or the ad is gone.
    if (!target || target->destroyed() || target->loadNumber_ != number) return;
    // Fill is read when the wait ends, so a change made during the wait still counts.
    if (fills()) {
      target->loaded_ = true;
      post(runtime(), target, &Ad::OnAdLoaded);
    } else {
      post(runtime(), target, &Ad::OnAdFailedToLoad, {"No fill"});
    }
  });
}

bool AdNetwork::openScreen(std::function<void(double)> onClose, std::function<void()> onLeave) {
  if (!screen) {
    log().note("error: " + describe() + " has no screen template to show an ad in");
    return false;
  }
  SceneObject& panel = scene().attach(screen->build(scene()));
  auto* adScreen = panel.getComponent<AdScreen>();
  if (adScreen == nullptr) {
    log().note("error: the ad screen template " + screen->name() + " has no AdScreen on its root");
    // The panel is already attached by now; without this it would stay over the game with no
    // callbacks set.
    scene().destroy(panel);
    return false;
  }
  adScreen->onClose = std::move(onClose);
  adScreen->onLeave = std::move(onLeave);
  return true;
}

void AdNetwork::showInterstitial(const std::shared_ptr<InterstitialAd>& ad) {
  // A show of an ad that is not loaded, or is already open, is dropped without an event.
  if (!ad->isLoaded() || ad->showing_) return;
  // The panel may outlive this component; the runtime outlives both.
  Runtime& rt = runtime();
  std::weak_ptr<InterstitialAd> weak = ad;
  const bool opened = openScreen(
      [&rt, weak](double) {
        if (const auto target = weak.lock()) {
          target->showing_ = false;
          post(rt, target, &Ad::OnAdClosed);
        }
      },
      [&rt, weak] {
        if (const auto target = weak.lock()) post(rt, target, &Ad::OnAdLeavingApplication);
      });
  // Without a panel the ad stays loaded, so it can be shown later without another load.
  if (!opened) return;
  // Used up: the next show needs a new load.
  ad->loaded_ = false;
  ad->showing_ = true;
  post(rt, ad, &Ad::OnAdOpening);
}

void AdNetwork::initializeVideo(std::string gameId, bool testMode) {
  videoGameId_ = std::move(gameId);
  videoTestMode_ = testMode;
  loadVideo();
}

void AdNetwork::loadVideo() {
  after(loadLatency(), [this] { videoReady_ = fills(); });
}

void AdNetwork::showVideo(const std::string& placement, ShowOptions options) {
  Runtime& rt = runtime();
  // Holds the callback by value, because the panel's close handler uses it long after options is
  // gone. Posting keeps the result out of the showVideo call, even for an immediate failure.
  auto report = [&rt, callback = std::move(options.resultCallback)](ShowResult result) {
    if (!callback) return;
    rt.post([&rt, callback, result] {
      try {
        callback(result);
      } catch (const std::exception& e) {
        rt.log().note(std::string("error: a video result handler failed: ") + e.what());
      }
    });
  };
  if (!videoReady_) {
    report(ShowResult::Failed);
    return;
  }
  const bool opened = openScreen(
      [self = refAs<AdNetwork>(), report](double shown) {
        AdNetwork* network = self.get();
        // With the network gone the video cannot count as watched.
        report(network && shown >= network->videoLength ? ShowResult::Finished : ShowResult::Skipped);
        // The next video starts loading only once this one has closed. With videoLength 5, closing
        // at 5.0 seconds reports Finished and at 4.9 Skipped; both lead to a new load.
        if (network) network->loadVideo();
      },
      [] {});
  if (!opened) {
    report(ShowResult::Failed);
    return;
  }
  videoReady_ = false;
  videosShown_.push_back(placement);
}

}  // namespace sky::adsdk
