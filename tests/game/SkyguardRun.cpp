/*
 * Runs the command line inside the test process, with string streams for its output and errors and
 * with stdout captured for the log. PlayerHome points XDG_DATA_HOME at a folder of its own and
 * puts the former state back when it is destroyed.
 */
#include "tests/game/SkyguardRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "game/CommandLine.h"

namespace sky::test {

SkyguardRun runSkyguard(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"skyguard"};
  // The pointers lead into args, which the caller keeps alive until the call has returned.
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out;
  std::ostringstream err;
  ::testing::internal::CaptureStdout();
  const int code = runCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
  return {code, out.str(), err.str(), ::testing::internal::GetCapturedStdout()};
}

PlayerHome::PlayerHome() {
  const char* before = std::getenv("XDG_DATA_HOME");
  had_ = before != nullptr;
  // Copied before setenv below, which may make the pointer from getenv invalid.
  if (had_) before_ = before;
  setenv("XDG_DATA_HOME", home_.dir().c_str(), 1);
}

PlayerHome::~PlayerHome() {
  // A variable that was not set is removed again, since an empty value is not the same as none.
  if (had_)
    setenv("XDG_DATA_HOME", before_.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

bool PlayerHome::untouched() const { return std::filesystem::is_empty(home_.dir()); }

}  // namespace sky::test
