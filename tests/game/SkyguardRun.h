#pragma once
// Runs the skyguard command line in this process, as the program would, and keeps what it
// printed: its own output, its errors, and the game's log lines (stdout).
#include <string>
#include <vector>

namespace sky::test {

struct SkyguardRun {
  int code;
  std::string out;
  std::string err;
  std::string log;
};

SkyguardRun runSkyguard(const std::vector<std::string>& args);

}  // namespace sky::test
