#pragma once
// The skyguard command line: parses the options and runs the game, the scenarios or the
// content check. Exit codes: 0 done (also a game stopped by Ctrl-C or SIGTERM, after saying
// what ran), 130 / 143 a scenario run stopped by Ctrl-C / SIGTERM after the frame it came in
// (the files after it not run), 1 a scenario failed, the content has faults or the start scene did not load, 2 the
// command line itself is wrong (with a message saying how: an unknown option names the
// nearest, an unknown scene lists the build list; numbers out of range and empty names are
// refused, see game/RunLimits.h; so is a --data-dir the game cannot keep progress in).
#include <ostream>

namespace sky {

int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace sky
