#pragma once
// The platform with no system behind it (headless runs, tests, scenarios): nothing is opened,
// shared or closed; every request is recorded, in order, and written to the log, so tests and
// scenario files can see what the game asked for.
#include <string>
#include <vector>

#include "engine/platform/PlatformServices.h"

namespace sky {

class HeadlessPlatform : public PlatformServices {
 public:
  struct Request {
    enum class Kind { OpenAddress, Share, Quit };
    Kind kind;
    std::string first;   // the address, or the subject
    std::string second;  // the text of a share
  };

  using PlatformServices::PlatformServices;

  const std::vector<Request>& requests() const { return requests_; }

 protected:
  void openCheckedAddress(const std::string& address) override;
  void shareText(const std::string& subject, const std::string& text) override;
  void quitting() override;

 private:
  std::vector<Request> requests_;
};

}  // namespace sky
