#pragma once
// The rewarded-video ad SDK, our in-process stand-in: initialise with a game identifier (test
// mode or not); a video becomes ready per the scene's AdNetwork (fill, latency); showing covers
// the game with the full-screen panel and reports, once it closes, whether the video was
// watched to its end (finished), closed early (skipped), or could not be shown (failed).
#include <functional>
#include <string>

namespace sky {
class Runtime;
}

namespace sky::adsdk {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

namespace RewardedVideo {

void initialize(Runtime& runtime, const std::string& gameId, bool testMode);
// Any placement name; "" is the default placement.
bool isReady(Runtime& runtime, const std::string& placement = "");
void show(Runtime& runtime, const std::string& placement = "", ShowOptions options = {});

}  // namespace RewardedVideo

}  // namespace sky::adsdk
