#pragma once
// AdNetwork: the in-process stand-in for both ad SDKs' servers, one per scene that shows ads.
// It decides whether loads fill and how long they take, in unscaled frame time (so a load
// completes while the game is paused, and headless runs repeat exactly), and it raises every
// ad event on the main thread at the start of a frame, as input is. Shown interstitials and
// videos cover the game with its `screen` template ("Advertisement" and a close control);
// closing it raises the closed event or the video's result.
//
// Fields: fill (loads succeed), latency (seconds), videoLength (seconds a video must stay
// open to count as watched to the end), screen (the full-screen panel's template). The
// skyguard command line can override fill and latency for the whole run (--ads, --ad-latency).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "packages/adsdk/AdEvent.h"
#include "packages/adsdk/RewardedVideo.h"

namespace sky::adsdk {

class Ad;
class BannerView;
class InterstitialAd;

class AdNetwork : public Component {
  SKY_COMPONENT(AdNetwork)
 public:
  bool fill = true;
  float latency = 0.5f;
  float videoLength = 5.0f;
  TemplateRef screen;

  // Process-wide settings from the command line; they win over the fields.
  struct Overrides {
    std::optional<bool> fill;
    std::optional<float> latency;
  };
  static Overrides& overrides();

  // The network of the scene being played, or nullptr.
  static AdNetwork* of(Runtime& runtime);

  bool fills() const;
  float loadLatency() const;

  // --- what the SDK front ends call ---
  void initialize(std::string appId) { appId_ = std::move(appId); }
  const std::optional<std::string>& appId() const { return appId_; }
  void load(const std::shared_ptr<Ad>& ad);
  // The banner showing now: the latest one asked to load that is loaded, visible and not
  // destroyed; nullptr when none is.
  std::shared_ptr<BannerView> shownBanner() const;
  void showInterstitial(const std::shared_ptr<InterstitialAd>& ad);
  void initializeVideo(std::string gameId, bool testMode);
  bool videoReady() const { return videoReady_; }
  bool videoTestMode() const { return videoTestMode_; }
  const std::optional<std::string>& videoGameId() const { return videoGameId_; }
  void showVideo(const std::string& placement, ShowOptions options);
  // The placements shown so far, in order (tests read them).
  const std::vector<std::string>& videosShown() const { return videosShown_; }

  void update() override;

  // Raises an ad's event at the start of the next frame, unless the ad is gone by then.
  static void post(Runtime& runtime, const std::shared_ptr<Ad>& ad, AdEvent Ad::*event, AdEventArgs args = {});

 private:
  struct Pending {
    double due;
    std::function<void()> work;
  };
  void after(double seconds, std::function<void()> work);
  void loadVideo();
  // The panel over the game; false when there is no template to show.
  bool openScreen(std::function<void(double shownSeconds)> onClose, std::function<void()> onLeave);

  double clock_ = 0.0;  // unscaled seconds since the network started
  std::vector<Pending> pending_;
  std::optional<std::string> appId_;
  std::optional<std::string> videoGameId_;
  bool videoTestMode_ = false;
  bool videoReady_ = false;
  std::vector<std::string> videosShown_;
  std::vector<std::weak_ptr<BannerView>> banners_;  // in the order they were loaded
};

}  // namespace sky::adsdk
