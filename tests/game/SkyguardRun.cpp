#include "tests/game/SkyguardRun.h"

#include <gtest/gtest.h>

#include <sstream>

#include "game/CommandLine.h"

namespace sky::test {

SkyguardRun runSkyguard(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"skyguard"};
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out;
  std::ostringstream err;
  ::testing::internal::CaptureStdout();
  const int code = runCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
  return {code, out.str(), err.str(), ::testing::internal::GetCapturedStdout()};
}

}  // namespace sky::test
