/*
 * Each hook appends one Request and then writes one log line, so requests() and the log hold the
 * same calls in the same order. A quit leaves both strings of its Request empty.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/core/Log.h"

namespace sky {

void HeadlessPlatform::openCheckedAddress(const std::string& address) {
  requests_.push_back({Request::Kind::OpenAddress, address, {}});
  log().note("platform: open address " + address);
}

void HeadlessPlatform::shareText(const std::string& subject, const std::string& text) {
  requests_.push_back({Request::Kind::Share, subject, text});
  log().note("platform: share subject \"" + subject + "\" text \"" + text + "\"");
}

void HeadlessPlatform::quitting() {
  requests_.push_back({Request::Kind::Quit, {}, {}});
  log().note("platform: quit");
}

}  // namespace sky
