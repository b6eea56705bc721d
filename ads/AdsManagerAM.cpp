/*
 * Puts banners, interstitials and rewarded videos on screen for the game. The banner and the
 * interstitial are objects held here and replaced by each new request, while the video is reached
 * through static calls on the runtime. The start step settles the mode and identifiers first,
 * because the banner and interstitial requests read them. Ad events come back through the handlers
 * attached in subscribe, and a video's outcome through the one wrapped by optionsCalling.
 * ShowVideoAd falls back to the interstitial, which in turn falls back to a new request.
 */
#include "ads/AdsManagerAM.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "packages/adsdk/Ad.h"

namespace sky {

using adsdk::Ad;
using adsdk::AdEventArgs;
using adsdk::ShowResult;

// Not set until start runs; if several of these components start, the last one holds it.
ClassWide<Ref<AdsManagerAM>> AdsManagerAM::instance;

SKY_DESCRIBE(AdsManagerAM, d) {
  SKY_FIELD(d, counter);
  SKY_FIELD(d, gameMode);
  SKY_FIELD(d, device);
  SKY_FIELD(d, isTestMode);
  SKY_FIELD(d, androidAdsAppId);
  SKY_FIELD(d, androidAdsBanner);
  SKY_FIELD(d, androidAdsInterstitial);
  SKY_FIELD(d, androidAdsTestAppId);
  SKY_FIELD(d, androidAdsTestBanner);
  SKY_FIELD(d, androidAdsTestInterstitial);
  SKY_FIELD(d, androidVideoGameId);
  SKY_FIELD(d, appId);
  SKY_FIELD(d, adUnitIdBanner);
  SKY_FIELD(d, adUnitIdInterstitial);
  SKY_FIELD(d, deviceID);
  SKY_FIELD(d, VideoTestAdCheck);
  // The quoted names are separate from the method pointers, so renaming a method leaves its string
  // as it was. Anything bound by name depends on the string, spelling included.
  d.handler("SetUpTestIds", &AdsManagerAM::SetUpTestIds)
      .handler("SetTestDeviceID", &AdsManagerAM::SetTestDeviceID)
      .handler("RequestBanner", &AdsManagerAM::RequestBanner)
      .handler("RequestInterstitial", &AdsManagerAM::RequestInterstitial)
      .handler("RequestVideoAd", &AdsManagerAM::RequestVideoAd)
      .handler("ShowInterstitial", &AdsManagerAM::ShowInterstitial)
      .handler("ShowVideoAd", &AdsManagerAM::ShowVideoAd)
      .handler("ShowBanner", &AdsManagerAM::ShowBanner)
      .handler("HideBanner", &AdsManagerAM::HideBanner)
      .handler("DesroyBanner", &AdsManagerAM::DesroyBanner)
      .handler("ShowAd", &AdsManagerAM::ShowAd)
      .handler("ShowVideoUnlockLevels", &AdsManagerAM::ShowVideoUnlockLevels)
      .handler("ShowVideoGiveCash", &AdsManagerAM::ShowVideoGiveCash)
      .handler("ShowVideoSkiThisLevel", &AdsManagerAM::ShowVideoSkiThisLevel)
      .handler("ShowRewardedAd", &AdsManagerAM::ShowRewardedAd);
}

const char* AdsManagerAM::testDeviceId(TestingDevice device) {
  switch (device) {
    case TestingDevice::galaxyE7: return "2333580A1912F19A258D903F2E00E6BD";
    case TestingDevice::J7: return "983109234ECF7CCC598F5DA08D71E421";
    case TestingDevice::galaxyTabA: return "4F575AAC0EDF52F5D470E38955011EA2";
    case TestingDevice::Vennick: return "48280907A61ECB1D0BC39475546AAEC4";
    case TestingDevice::Ardolin: return "5B58439DD4E639722877C9637B68912E";
  }
  // Reached when device holds a number without an enumerator, for example 7, which an enum with a
  // fixed integer type can carry.
  return kPlaceholderDevice;
}

// The order matters: the test identifiers and isTestMode must be set before appId is chosen, and
// deviceID before the first CreateAdRequest. Both SDKs are initialised here, the ad SDK ahead of
// the banner and interstitial it serves.
void AdsManagerAM::start() {
  instance = refAs<AdsManagerAM>();
  SetUpTestIds();
  SetTestDeviceID();
  // Overwrites any stored isTestMode. Changing gameMode after this point has no effect on later
  // requests, which read only the flag.
  isTestMode = gameMode == Mode::Test;

  appId = isTestMode ? androidAdsTestAppId : androidAdsAppId;
  adsdk::initialize(runtime(), appId);
  RequestBanner();
  RequestInterstitial();
  RequestVideoAd();
}

// Replaces whatever the three described test fields held, so values stored for them do not survive
// the start.
void AdsManagerAM::SetUpTestIds() {
  androidAdsTestAppId = adsdk::kSampleAppId;
  androidAdsTestBanner = adsdk::kSampleBannerUnit;
  androidAdsTestInterstitial = adsdk::kSampleInterstitialUnit;
}

void AdsManagerAM::SetTestDeviceID() { deviceID = testDeviceId(device); }

// Attaches one of two handler sets, so the log tells banner events from interstitial ones. It is a
// template because the two ad classes are passed as their own types, with isBanner choosing the
// set.
template <class AdT>
void AdsManagerAM::subscribe(AdT& ad, bool isBanner) {
  using Handler = void (AdsManagerAM::*)(const Ad&, const AdEventArgs&);
  // Turns a member function into a callback that holds a Ref to this component. An event that
  // arrives when the Ref yields null is dropped.
  auto to = [self = refAs<AdsManagerAM>()](Handler h) {
    return [self, h](const Ad& sender, const AdEventArgs& args) {
      if (AdsManagerAM* m = self.get()) (m->*h)(sender, args);
    };
  };
  if (isBanner) {
    ad.OnAdLoaded += to(&AdsManagerAM::HandleAdLoaded);
    ad.OnAdFailedToLoad += to(&AdsManagerAM::HandleAdFailedToLoad);
    ad.OnAdOpening += to(&AdsManagerAM::HandleAdOpened);
    ad.OnAdClosed += to(&AdsManagerAM::HandleAdClosed);
    ad.OnAdLeavingApplication += to(&AdsManagerAM::HandleAdLeftApplication);
  } else {
    ad.OnAdLoaded += to(&AdsManagerAM::HandleInterstitialLoaded);
    ad.OnAdFailedToLoad += to(&AdsManagerAM::HandleInterstitialFailedToLoad);
    ad.OnAdOpening += to(&AdsManagerAM::HandleInterstitialOpened);
    ad.OnAdClosed += to(&AdsManagerAM::HandleInterstitialClosed);
    ad.OnAdLeavingApplication += to(&AdsManagerAM::HandleInterstitialLeftApplication);
  }
}

// Also serves as a reload: the old banner is destroyed before its pointer is overwritten. The unit
// is chosen again on each call, so it follows the current isTestMode.
void AdsManagerAM::RequestBanner() {
  adUnitIdBanner = isTestMode ? androidAdsTestBanner : androidAdsBanner;
  if (bannerView) bannerView->destroy();
  bannerView = adsdk::BannerView::create(runtime(), adUnitIdBanner, adsdk::AdSize::Banner, adsdk::AdPosition::TopRight);
  // Subscribing comes before loadAd so that no load result can arrive without a handler.
  subscribe(*bannerView, true);
  bannerView->loadAd(CreateAdRequest());
}

void AdsManagerAM::RequestInterstitial() {
  adUnitIdInterstitial = isTestMode ? androidAdsTestInterstitial : androidAdsInterstitial;
  if (interstitial) interstitial->destroy();
  interstitial = adsdk::InterstitialAd::create(runtime(), adUnitIdInterstitial);
  subscribe(*interstitial, false);
  interstitial->loadAd(CreateAdRequest());
}

// Passes VideoTestAdCheck, not isTestMode, so the video's test setting is independent of gameMode.
void AdsManagerAM::RequestVideoAd() { adsdk::RewardedVideo::initialize(runtime(), androidVideoGameId, VideoTestAdCheck); }

// Builds a fresh request for each banner or interstitial load. It reads deviceID, so
// SetTestDeviceID must have run first.
adsdk::AdRequest AdsManagerAM::CreateAdRequest() const {
  adsdk::AdRequest request;
  request.addTestDevice(adsdk::AdRequest::kSimulator)
      .addTestDevice(deviceID)
      .addKeyword("game")
      .setGender(adsdk::Gender::Male)
      .setBirthday({1985, 1, 1})
      .tagForChildDirectedTreatment(false)
      .addExtra("color_bg", "9B30FF");
  return request;
}

// When nothing is loaded, this call shows no ad; it only starts a load that a later call can show.
void AdsManagerAM::ShowInterstitial() {
  if (interstitial && interstitial->isLoaded())
    interstitial->show();
  else
    RequestInterstitial();
}

void AdsManagerAM::ShowVideoAd() {
  if (adsdk::RewardedVideo::isReady(runtime()))
    adsdk::RewardedVideo::show(runtime());
  else
    ShowInterstitial();
}

void AdsManagerAM::ShowBanner() {
  if (bannerView) bannerView->show();
}

void AdsManagerAM::HideBanner() {
  if (bannerView) bannerView->hide();
}

void AdsManagerAM::DesroyBanner() {
  if (bannerView) bannerView->destroy();
}

// Alternates the two kinds. From counter 0, the first call sets 1 and tries the interstitial, the
// second sets 0 and tries the video, and the third is the interstitial's turn again. The turn
// passes even if no ad appears.
void AdsManagerAM::ShowAd() {
  if (counter == 1) {
    counter = 0;
    ShowVideoAd();
  } else if (counter == 0) {
    counter = 1;
    ShowInterstitial();
  }
}

// Binds a result handler the way subscribe binds events, through a Ref checked when the video
// reports, since that happens after this call has returned.
adsdk::ShowOptions AdsManagerAM::optionsCalling(void (AdsManagerAM::*handler)(ShowResult)) {
  return {[self = refAs<AdsManagerAM>(), handler](ShowResult result) {
    if (AdsManagerAM* m = self.get()) (m->*handler)(result);
  }};
}

// Shared path of the three ShowVideo calls below. Unlike ShowVideoAd it has no interstitial
// fallback: if no video is ready, the options are discarded and the handler is not called.
void AdsManagerAM::showVideoWithResult(void (AdsManagerAM::*handler)(ShowResult)) {
  adsdk::ShowOptions options = optionsCalling(handler);
  if (adsdk::RewardedVideo::isReady(runtime())) adsdk::RewardedVideo::show(runtime(), "rewardedVideo", std::move(options));
}

void AdsManagerAM::ShowVideoUnlockLevels() { showVideoWithResult(&AdsManagerAM::ResultUnlockLevels); }
void AdsManagerAM::ShowVideoGiveCash() { showVideoWithResult(&AdsManagerAM::ResultAddCoins); }
void AdsManagerAM::ShowVideoSkiThisLevel() { showVideoWithResult(&AdsManagerAM::ResultSkipThisLevel); }

// Does nothing when the video is not ready, so HandleShowResult logs nothing for that call.
void AdsManagerAM::ShowRewardedAd() {
  if (adsdk::RewardedVideo::isReady(runtime(), ""))
    adsdk::RewardedVideo::show(runtime(), "", optionsCalling(&AdsManagerAM::HandleShowResult));
}

// The rewards their names promise are granted nowhere.
void AdsManagerAM::ResultUnlockLevels(ShowResult) {}
void AdsManagerAM::ResultAddCoins(ShowResult) {}
void AdsManagerAM::ResultSkipThisLevel(ShowResult) {}

// Receives the outcome of videos started by ShowRewardedAd; ShowVideoAd passes no handler, so its
// videos are not logged here.
void AdsManagerAM::HandleShowResult(ShowResult result) {
  switch (result) {
    case ShowResult::Failed: log().line("The ad failed to be shown."); break;
    case ShowResult::Skipped: log().line("The ad was skipped before reaching the end."); break;
    case ShowResult::Finished: log().line("The ad was successfully shown."); break;
  }
}

void AdsManagerAM::HandleAdLoaded(const Ad&, const AdEventArgs&) { log().line("HandleAdLoaded event received"); }
// Of the banner handlers, only this one reads args, for the reason the load failed.
void AdsManagerAM::HandleAdFailedToLoad(const Ad&, const AdEventArgs& args) {
  log().line("HandleFailedToReceiveAd event received with message: " + args.message);
}
void AdsManagerAM::HandleAdOpened(const Ad&, const AdEventArgs&) { log().line("HandleAdOpened event received"); }
void AdsManagerAM::HandleAdClosed(const Ad&, const AdEventArgs&) { log().line("HandleAdClosed event received"); }
void AdsManagerAM::HandleAdLeftApplication(const Ad&, const AdEventArgs&) {
  log().line("HandleAdLeftApplication event received");
}
void AdsManagerAM::HandleInterstitialLoaded(const Ad&, const AdEventArgs&) {
  log().line("HandleInterstitialLoaded event received");
}
void AdsManagerAM::HandleInterstitialFailedToLoad(const Ad&, const AdEventArgs& args) {
  log().line("HandleInterstitialFailedToLoad event received with message: " + args.message);
}
void AdsManagerAM::HandleInterstitialOpened(const Ad&, const AdEventArgs&) {
  log().line("HandleInterstitialOpened event received");
}
void AdsManagerAM::HandleInterstitialClosed(const Ad&, const AdEventArgs&) {
  log().line("HandleInterstitialClosed event received");
}
void AdsManagerAM::HandleInterstitialLeftApplication(const Ad&, const AdEventArgs&) {
  log().line("HandleInterstitialLeftApplication event received");
}

}  // namespace sky
