/*
 * Does the work the backends share, then hands over to their hooks. openAddress asks whyRefused
 * and passes only an accepted address to openCheckedAddress, share passes its texts straight on,
 * and quit sets the flag before it calls quitting, so a hook already sees the request.
 */
#include "engine/platform/PlatformServices.h"

#include "engine/core/Log.h"

namespace sky {

namespace {

// The prefix must be given in lower case, since only s is folded.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::string PlatformServices::whyRefused(std::string_view address) {
  std::string_view rest;
  if (startsWithNoCase(address, "https://"))
    rest = address.substr(8);
  else if (startsWithNoCase(address, "http://"))
    rest = address.substr(7);
  else
    return "only http and https addresses are opened";
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
    return "there is no host after \"//\"";
  for (const char c : address) {
    // Unsigned, because where char is signed a UTF-8 byte such as 0xC3 is negative and would pass
    // for a control character.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return "it holds a space or a control character";
  }
  return {};
}

bool PlatformServices::openAddress(const std::string& address) {
  if (const auto why = whyRefused(address); !why.empty()) {
    log_.note("platform: refused to open " + quotedForLog(address) + ": " + why);
    return false;
  }
  openCheckedAddress(address);
  return true;
}

void PlatformServices::share(const std::string& subject, const std::string& text) { shareText(subject, text); }

void PlatformServices::quit() {
  quitRequested_ = true;
  quitting();
}

}  // namespace sky
