/*
 * Turns faults into text; newlines stand between faults, not after the last, so no faults give an
 * empty string.
 */
#include "engine/scene/ContentFault.h"

namespace sky {

std::string ContentFault::text() const {
  return pointer.empty() ? file + ": " + message : file + ": " + pointer + ": " + message;
}

std::string faultLines(const std::vector<ContentFault>& faults) {
  std::string out;
  for (const auto& f : faults) {
    if (!out.empty()) out += '\n';
    out += f.text();
  }
  return out;
}

}  // namespace sky
