#pragma once
// AdsManagerAM: the game's one point of contact with its two ad SDKs. When it starts it picks
// live or test identifiers, initialises both SDKs and asks for a banner and an interstitial.
// ShowInterstitial (the only show the game's code calls, from the delayed "showad" steps) shows
// a loaded interstitial or asks for a new one; the other shows are for button bindings. What the
// SDKs report is only logged.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/ClassWide.h"
#include "engine/core/Component.h"
#include "packages/adsdk/AdRequest.h"
#include "packages/adsdk/RewardedVideo.h"

namespace sky {

namespace adsdk {
class Ad;
class BannerView;
class InterstitialAd;
struct AdEventArgs;
}  // namespace adsdk

class AdsManagerAM : public Component {
  SKY_COMPONENT(AdsManagerAM)
 public:
  enum class Mode : std::int32_t { Live = 0, Test = 1 };
  enum class TestingDevice : std::int32_t { galaxyE7 = 0, J7 = 1, galaxyTabA = 2, Vennick = 3, Ardolin = 4 };

  std::shared_ptr<adsdk::BannerView> bannerView;
  std::shared_ptr<adsdk::InterstitialAd> interstitial;
  // ShowAd's turn: 0 interstitial next, 1 video next.
  std::int32_t counter = 0;
  // Editor-set; numbers as above.
  Mode gameMode = Mode::Live;
  TestingDevice device = TestingDevice::galaxyE7;
  bool isTestMode = false;
  // Production identifiers, editor-set.
  std::string androidAdsAppId;
  std::string androidAdsBanner;
  std::string androidAdsInterstitial;
  // The SDK's published sample identifiers, filled when the component starts.
  std::string androidAdsTestAppId;
  std::string androidAdsTestBanner;
  std::string androidAdsTestInterstitial;
  std::string androidVideoGameId;
  // In use.
  std::string appId;
  std::string adUnitIdBanner;
  std::string adUnitIdInterstitial;
  std::string deviceID;
  bool VideoTestAdCheck = false;

  static ClassWide<Ref<AdsManagerAM>> instance;

  void start() override;

  void SetUpTestIds();
  void SetTestDeviceID();
  void RequestBanner();
  void RequestInterstitial();
  void RequestVideoAd();
  adsdk::AdRequest CreateAdRequest() const;
  void ShowInterstitial();
  void ShowVideoAd();
  void ShowBanner();
  void HideBanner();
  void DesroyBanner();
  void ShowAd();
  void ShowVideoUnlockLevels();
  void ShowVideoGiveCash();
  void ShowVideoSkiThisLevel();
  void ShowRewardedAd();
  void ResultUnlockLevels(adsdk::ShowResult result);
  void ResultAddCoins(adsdk::ShowResult result);
  void ResultSkipThisLevel(adsdk::ShowResult result);
  void HandleShowResult(adsdk::ShowResult result);

  void HandleAdLoaded(const adsdk::Ad& sender, const adsdk::AdEventArgs& args);
  void HandleAdFailedToLoad(const adsdk::Ad& sender, const adsdk::AdEventArgs& args);
  void HandleAdOpened(const adsdk::Ad& sender, const adsdk::AdEventArgs& args);
  void HandleAdClosed(const adsdk::Ad& sender, const adsdk::AdEventArgs& args);
  void HandleAdLeftApplication(const adsdk::Ad& sender, const adsdk::AdEventArgs& args);
  void HandleInterstitialLoaded(const adsdk::Ad& sender, const adsdk::AdEventArgs& args);
  void HandleInterstitialFailedToLoad(const adsdk::Ad& sender, const adsdk::AdEventArgs& args);
  void HandleInterstitialOpened(const adsdk::Ad& sender, const adsdk::AdEventArgs& args);
  void HandleInterstitialClosed(const adsdk::Ad& sender, const adsdk::AdEventArgs& args);
  void HandleInterstitialLeftApplication(const adsdk::Ad& sender, const adsdk::AdEventArgs& args);

  // The identifier each test device registers; the placeholder for anything else.
  static const char* testDeviceId(TestingDevice device);
  static constexpr const char* kPlaceholderDevice = "0123456789ABCDEF0123456789ABCDEF";

 private:
  void showVideoWithResult(void (AdsManagerAM::*handler)(adsdk::ShowResult));
  adsdk::ShowOptions optionsCalling(void (AdsManagerAM::*handler)(adsdk::ShowResult));
  template <class AdT>
  void subscribe(AdT& ad, bool isBanner);
};

}  // namespace sky
