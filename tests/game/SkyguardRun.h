#pragma once
// Runs the skyguard command line in this process, as the program would, and keeps what it
// printed: its own output, its errors, and the game's log lines (stdout).
#include <string>
#include <vector>

#include "tests/engine/scene/ContentFiles.h"

namespace sky::test {

struct SkyguardRun {
  int code;
  std::string out;
  std::string err;
  std::string log;
};

SkyguardRun runSkyguard(const std::vector<std::string>& args);

// The player's own folder for stored settings (XDG_DATA_HOME) points at an empty temporary
// folder while this lives, so a test can show that nothing was written there.
class PlayerHome {
 public:
  PlayerHome();
  ~PlayerHome();
  PlayerHome(const PlayerHome&) = delete;
  PlayerHome& operator=(const PlayerHome&) = delete;

  bool untouched() const;

 private:
  ContentFiles home_;
  bool had_ = false;
  std::string before_;
};

}  // namespace sky::test
