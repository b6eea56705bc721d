#pragma once
// The platform services of a played game, through its Window: an accepted address goes to
// the system's opener; a share copies the subject and text to the clipboard and says so on
// screen (there is no share sheet on a desktop); quit ends the main loop after the frame.
#include <string>

#include "engine/platform/PlatformServices.h"

namespace sky {

class Window;

class WindowPlatform : public PlatformServices {
 public:
  WindowPlatform(Log& log, Window& window) : PlatformServices(log), window_(window) {}

  // The last notice for the player ("Copied to the clipboard"), and the clock time it came.
  const std::string& notice() const { return notice_; }
  double noticeTime() const { return noticeTime_; }

 protected:
  void openCheckedAddress(const std::string& address) override;
  void shareText(const std::string& subject, const std::string& text) override;

 private:
  Window& window_;
  std::string notice_;
  double noticeTime_ = -1.0;
};

}  // namespace sky
