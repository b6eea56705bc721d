/*
 * Forwards each call to the AdNetwork of the scene being played, looked up anew every time so that
 * no pointer is kept across scenes. Without a network, initialize logs an error, isReady is false
 * and show reports Failed.
 */
#include "packages/adsdk/RewardedVideo.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "packages/adsdk/AdNetwork.h"

namespace sky::adsdk::RewardedVideo {

void initialize(Runtime& runtime, const std::string& gameId, bool testMode) {
  if (AdNetwork* network = AdNetwork::of(runtime))
    network->initializeVideo(gameId, testMode);
  else
    runtime.log().note("error: the video SDK found no AdNetwork in scene \"" + runtime.scene().name() + "\"");
}

bool isReady(Runtime& runtime, const std::string& /*placement*/) {
  // Every placement shares the one video the network has ready.
  const AdNetwork* network = AdNetwork::of(runtime);
  return network != nullptr && network->videoReady();
}

void show(Runtime& runtime, const std::string& placement, ShowOptions options) {
  if (AdNetwork* network = AdNetwork::of(runtime)) {
    network->showVideo(placement, std::move(options));
  } else if (options.resultCallback) {
    // Posted rather than called here, so the caller gets its result after show returns, just as it
    // does from a network.
    runtime.post([callback = std::move(options.resultCallback)] { callback(ShowResult::Failed); });
  }
}

}  // namespace sky::adsdk::RewardedVideo
