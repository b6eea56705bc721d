#pragma once
// Log lines: the game's own lines and the runtime's diagnostics. Each line goes to stdout (unless
// echo is off) and into the capture, which tests and the scenario runner read. Main thread only.
//
// line() is the game speaking (its texts exactly); note() is the runtime or the program around
// it (faults, warnings, the sound device): captured the same, but echoed after the program's
// mark ("skyguard: "), so a reader of the terminal tells the two apart.
//
// The capture keeps every line unless given a limit; a game that plays for hours sets one, so
// a fault repeated every frame cannot grow memory without end. With a limit of N it keeps the
// latest lines, at least N and fewer than 2N (older ones go N at a time, so a line costs the
// same however long the run).
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sky {

// Text from outside the game (an address, a name) in double quotes, fit for one log line:
// quotes, backslashes and control characters are written as escapes (\", \\, \n, \xHH), so
// such text can neither split a line nor pass for another.
std::string quotedForLog(std::string_view text);

class Log {
 public:
  void line(std::string_view text);
  void note(std::string_view text);
  // What an echoed note starts with (empty by default, as for a runtime embedded elsewhere).
  void setNoteMark(std::string mark) { noteMark_ = std::move(mark); }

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

  void add(std::string_view text, std::string_view mark);

  std::vector<std::string> lines_;
  std::string noteMark_;
  std::size_t limit_ = 0;
  std::size_t dropped_ = 0;
  bool echo_ = true;
};

}  // namespace sky
