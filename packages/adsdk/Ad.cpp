/*
 * Passes SDK calls on to the runtime's AdNetwork and settles what happens when there is none:
 * initialize logs an error, loadAd posts a failure event and show does nothing.
 */
#include "packages/adsdk/Ad.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "packages/adsdk/AdNetwork.h"

namespace sky::adsdk {

void initialize(Runtime& runtime, const std::string& appId) {
  if (AdNetwork* network = AdNetwork::of(runtime))
    network->initialize(appId);
  else
    runtime.log().note("error: the ad SDK found no AdNetwork in scene \"" + runtime.scene().name() + "\"");
}

void Ad::loadAd(const AdRequest& request) {
  // Stored before the destroyed check, so lastRequest() also reports a request made on a destroyed
  // ad, although nothing is loaded for it.
  lastRequest_ = request;
  if (destroyed_) return;
  if (AdNetwork* network = AdNetwork::of(runtime_))
    network->load(shared_from_this());
  else
    AdNetwork::post(runtime_, shared_from_this(), &Ad::OnAdFailedToLoad, {"no ad network in this scene"});
}

std::shared_ptr<BannerView> BannerView::create(Runtime& runtime, std::string unitId, AdSize size, AdPosition position) {
  // The constructor is private, so std::make_shared could not call it. A shared_ptr must own the
  // ad before loadAd, which relies on shared_from_this().
  return std::shared_ptr<BannerView>(new BannerView(runtime, std::move(unitId), size, position));
}

std::shared_ptr<InterstitialAd> InterstitialAd::create(Runtime& runtime, std::string unitId) {
  return std::shared_ptr<InterstitialAd>(new InterstitialAd(runtime, std::move(unitId)));
}

void InterstitialAd::show() {
  if (!isLoaded()) return;
  if (AdNetwork* network = AdNetwork::of(runtime_))
    network->showInterstitial(std::static_pointer_cast<InterstitialAd>(shared_from_this()));
}

}  // namespace sky::adsdk
