#pragma once
// The platform services of a played game, through its Window: an accepted address goes to
// the system's opener; a share goes to the system's share sheet where it has one (a phone's
// browser), else the subject and text are copied to the clipboard with a notice on screen (a
// desktop, a browser without one); quit ends the main loop after the frame.
#include <string>

#include "engine/platform/PlatformServices.h"

namespace sky {

class Window;

class WindowPlatform : public PlatformServices {
 public:
  WindowPlatform(Log& log, Window& window) : PlatformServices(log), window_(window) {}

  // The notice for the player now ("Copied to the clipboard"), empty when there is none: it
  // shows for kNoticeSeconds of the window's clock, or until dismissNotice().
  static constexpr double kNoticeSeconds = 2.0;
  std::string noticeNow() const;
  // Shows a notice of the game's own (where a saved replay went).
  void tell(std::string text);
  // The player touched, clicked or pressed a key: whatever comes next is not to be covered.
  void dismissNotice() { notice_.clear(); }

 protected:
  void openCheckedAddress(const std::string& address) override;
  void shareText(const std::string& subject, const std::string& text) override;

 private:
  Window& window_;
  std::string notice_;
  double noticeTime_ = -1.0;
};

}  // namespace sky
