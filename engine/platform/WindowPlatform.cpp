/*
 * Passes addresses and shares to the window and logs them. When the window takes no share,
 * shareText copies it to the clipboard and calls tell, whose notice noticeNow returns until its
 * time is up.
 */
#include "engine/platform/WindowPlatform.h"

#include "engine/core/Log.h"
#include "engine/platform/Window.h"

namespace sky {

void WindowPlatform::openCheckedAddress(const std::string& address) {
  log().note("platform: open address " + address);
  window_.openAddress(address);
}

void WindowPlatform::shareText(const std::string& subject, const std::string& text) {
  if (window_.share(subject, text)) {
    log().note("platform: share handed to the system's share sheet: \"" + subject + "\"");
    return;
  }
  // The line feed goes in only between two non-empty parts, so a share with one part copies just
  // that part.
  window_.setClipboard(subject.empty() ? text : text.empty() ? subject : subject + "\n" + text);
  log().note("platform: share copied to the clipboard: \"" + subject + "\"");
  tell("Copied to the clipboard");
}

std::string WindowPlatform::noticeNow() const {
  return window_.seconds() - noticeTime_ < kNoticeSeconds ? notice_ : std::string();
}

void WindowPlatform::tell(std::string text) {
  notice_ = std::move(text);
  noticeTime_ = window_.seconds();
}

}  // namespace sky
