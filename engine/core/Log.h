#pragma once
// Log lines: the game's diagnostics. Each line goes to stdout (unless echo is off) and into
// the capture, which tests and the scenario runner read. Main thread only.
//
// The capture keeps every line unless given a limit; a game that plays for hours sets one, so
// a fault repeated every frame cannot grow memory without end. With a limit of N it keeps the
// latest lines, at least N and fewer than 2N (older ones go N at a time, so a line costs the
// same however long the run).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// Text from outside the game (an address, a name) in double quotes, fit for one log line:
// quotes, backslashes and control characters are written as escapes (\", \\, \n, \xHH), so
// such text can neither split a line nor pass for another.
std::string quotedForLog(std::string_view text);

class Log {
 public:
  void line(std::string_view text);

  // Off in tests that would otherwise flood the output.
  void setEcho(bool echo) { echo_ = echo; }
  // 0 keeps every line.
  void setCaptureLimit(std::size_t lines);

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view text) const;
  void clear() { lines_.clear(); }
  // Lines the limit has let go, over the whole run.
  std::size_t dropped() const { return dropped_; }

 private:
  void trim();

  std::vector<std::string> lines_;
  std::size_t limit_ = 0;
  std::size_t dropped_ = 0;
  bool echo_ = true;
};

}  // namespace sky
