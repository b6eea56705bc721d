#pragma once
// An ad's event: handlers subscribed in order, all told in that order. The network raises
// events only on the main thread, at the start of a frame (posted like input), never inside
// the call that caused them.
#include <functional>
#include <string>
#include <vector>

namespace sky::adsdk {

class Ad;

struct AdEventArgs {
  // Why a load failed; empty for the other events.
  std::string message;
};

using AdHandler = std::function<void(const Ad& sender, const AdEventArgs& args)>;

class AdEvent {
 public:
  AdEvent& operator+=(AdHandler handler) {
    handlers_.push_back(std::move(handler));
    return *this;
  }
  void raise(const Ad& sender, const AdEventArgs& args) const {
    for (const auto& h : handlers_) h(sender, args);
  }
  std::size_t subscribers() const { return handlers_.size(); }

 private:
  std::vector<AdHandler> handlers_;
};

}  // namespace sky::adsdk
