#pragma once
// What the game asks of the system it runs on beyond the runtime itself: open a web address,
// share a short text, quit. The runtime owns one backend (headless until a window backend
// replaces it); game code reaches it through Runtime::platform().
//
// Contract, the same for every backend:
// - openAddress: only http and https addresses are opened. An address is accepted when its
//   scheme is http or https (in any letter case), a host follows "//", and it holds no space or
//   control character. Anything else is refused with one log line and opens nothing. An
//   accepted address reaches the backend as one argument: no backend may hand it to a shell.
// - share: the subject and the text reach the backend unchanged, whatever they hold (quotes,
//   spaces, line feeds, any UTF-8), and either may be empty.
// - quit: asks the run to end; the main loop sees quitRequested() after the frame and stops.
//   Stored settings are committed by each write, so ending here loses nothing.
// Main thread only.
#include <string>
#include <string_view>

namespace sky {

class Log;

class PlatformServices {
 public:
  explicit PlatformServices(Log& log) : log_(log) {}
  virtual ~PlatformServices() = default;
  PlatformServices(const PlatformServices&) = delete;
  PlatformServices& operator=(const PlatformServices&) = delete;

  // True when the address was handed on; false when it was refused.
  bool openAddress(const std::string& address);
  void share(const std::string& subject, const std::string& text);
  void quit();
  bool quitRequested() const { return quitRequested_; }
  // The request forgotten, as if the game were started again (the random player plays on).
  void forgetQuit() { quitRequested_ = false; }

  // Why an address would be refused, or empty when it would be opened.
  static std::string whyRefused(std::string_view address);

 protected:
  Log& log() const { return log_; }
  // Called only with an accepted address.
  virtual void openCheckedAddress(const std::string& address) = 0;
  virtual void shareText(const std::string& subject, const std::string& text) = 0;
  // After the request is noted; a backend closes its window here.
  virtual void quitting() {}

 private:
  Log& log_;
  bool quitRequested_ = false;
};

}  // namespace sky
