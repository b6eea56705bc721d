#pragma once
// AdScreen: the root of the full-screen ad panel the network instantiates from its template.
// Its close control ends the ad; its visit control stands for the player following the ad out
// of the game (nothing is opened). Counts how long it was open, in unscaled time.
#include <functional>

#include "engine/core/Component.h"

namespace sky::adsdk {

class AdScreen : public Component {
  SKY_COMPONENT(AdScreen)
 public:
  std::function<void(double shownSeconds)> onClose;
  std::function<void()> onLeave;

  void update() override;
  void close();
  void visit();
  double shownSeconds() const { return shown_; }

 private:
  double shown_ = 0.0;
  bool closed_ = false;
};

}  // namespace sky::adsdk
