/*
 * Registers the probe's field and handlers by name, and searches the journal, whose entries end in
 * "@" and the frame number.
 */
#include "tests/support/Probe.h"

namespace sky::test {

SKY_DESCRIBE(Probe, d) {
  SKY_FIELD(d, label);
  d.handler("hit", &Probe::hit).handler("hitWith", &Probe::hitWith);
}

namespace {
// Cuts at the last '@', so one inside a handler's argument survives: "a.hit:x@y@12" becomes
// "a.hit:x@y".
std::string withoutFrame(const std::string& entry) { return entry.substr(0, entry.rfind('@')); }
}  // namespace

std::vector<std::string> matching(const std::vector<std::string>& journal, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : journal)
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

long frameOf(const std::vector<std::string>& journal, const std::string& what) {
  for (const auto& e : journal)
    if (withoutFrame(e) == what) return std::stol(e.substr(e.rfind('@') + 1));
  return -1;
}

int countOf(const std::vector<std::string>& journal, const std::string& what) {
  int n = 0;
  for (const auto& e : journal) n += withoutFrame(e) == what;
  return n;
}

}  // namespace sky::test
