#pragma once
// Banner views and interstitials of the banner-and-interstitial ad SDK, our in-process stand-in.
// Nothing touches the network: the scene's AdNetwork decides whether a load fills or fails and
// how long it takes (unscaled frame time, so loads finish while the game is paused and headless
// runs repeat exactly). Every event is raised on the main thread at the start of a frame.
//
//   initialize(runtime, appId);
//   auto banner = BannerView::create(runtime, unitId, AdSize::Banner, AdPosition::TopRight);
//   banner->OnAdLoaded += handler; ...; banner->loadAd(request);
#include <memory>
#include <optional>
#include <string>

#include "packages/adsdk/AdEvent.h"
#include "packages/adsdk/AdRequest.h"

namespace sky {
class Runtime;
}

namespace sky::adsdk {

// The identifiers this SDK publishes for testing: they always load test ads.
inline constexpr const char* kSampleAppId = "skyads-sample-app-0001";
inline constexpr const char* kSampleBannerUnit = "skyads-sample-banner-0001";
inline constexpr const char* kSampleInterstitialUnit = "skyads-sample-interstitial-0001";

// Starts the SDK for an application; loads before this fail.
void initialize(Runtime& runtime, const std::string& appId);

enum class AdSize { Banner };  // 320 x 50
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

class Ad : public std::enable_shared_from_this<Ad> {
 public:
  virtual ~Ad() = default;
  Ad(const Ad&) = delete;
  Ad& operator=(const Ad&) = delete;

  AdEvent OnAdLoaded;
  AdEvent OnAdFailedToLoad;
  AdEvent OnAdOpening;
  AdEvent OnAdClosed;
  AdEvent OnAdLeavingApplication;

  const std::string& unitId() const { return unitId_; }
  bool isLoaded() const { return loaded_ && !destroyed_; }
  bool destroyed() const { return destroyed_; }
  // The request of the last loadAd, as the game built it.
  const std::optional<AdRequest>& lastRequest() const { return lastRequest_; }

  // Completes (loaded or failed) after the network's latency; a load while one is under way
  // replaces it.
  void loadAd(const AdRequest& request);
  // No more events; a pending load is dropped.
  void destroy() { destroyed_ = true; }

 protected:
  Ad(Runtime& runtime, std::string unitId) : runtime_(runtime), unitId_(std::move(unitId)) {}
  Runtime& runtime_;

 private:
  friend class AdNetwork;
  std::string unitId_;
  bool loaded_ = false;
  bool destroyed_ = false;
  unsigned loadNumber_ = 0;
  std::optional<AdRequest> lastRequest_;
};

class BannerView : public Ad {
 public:
  static std::shared_ptr<BannerView> create(Runtime& runtime, std::string unitId, AdSize size, AdPosition position);
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  // A loaded banner shows by default.
  bool visible() const { return isLoaded() && visible_; }
  void show() { visible_ = true; }
  void hide() { visible_ = false; }

 private:
  BannerView(Runtime& runtime, std::string unitId, AdSize size, AdPosition position)
      : Ad(runtime, std::move(unitId)), size_(size), position_(position) {}
  AdSize size_;
  AdPosition position_;
  bool visible_ = true;
};

class InterstitialAd : public Ad {
 public:
  static std::shared_ptr<InterstitialAd> create(Runtime& runtime, std::string unitId);
  // Covers the game with the network's full-screen panel ("Advertisement", a close control);
  // opening and closing raise their events. Used up by showing: it is not loaded afterwards.
  // Does nothing when not loaded.
  void show();
  bool showing() const { return showing_; }

 private:
  friend class AdNetwork;
  InterstitialAd(Runtime& runtime, std::string unitId) : Ad(runtime, std::move(unitId)) {}
  bool showing_ = false;
};

}  // namespace sky::adsdk
