#pragma once
// Log lines: the game's diagnostics. Each line goes to stdout (unless echo is off) and into
// the capture, which tests and the scenario runner read. Main thread only.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class Log {
 public:
  void line(std::string_view text);

  // Off in tests that would otherwise flood the output.
  void setEcho(bool echo) { echo_ = echo; }

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view text) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  bool echo_ = true;
};

}  // namespace sky
