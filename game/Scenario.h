#pragma once
// A scenario file, read into steps: one command a line, words split at spaces, "quoted words"
// kept whole (\" and \\ inside them), '#' outside quotes starting a comment. What the commands
// mean is ScenarioRunner's business; docs/CONTENT.md lists them.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

struct ScenarioStep {
  int line;
  std::string text;                // the line as written, comment and outer spaces dropped
  std::vector<std::string> words;  // the command first
};

class Scenario {
 public:
  // A scenario file is a regular file of at most kMaxBytes, each line at most kMaxLineLength
  // characters: /dev/zero, a FIFO or a stray binary file is refused with the limit it broke.
  static constexpr std::size_t kMaxBytes = 4u << 20;
  static constexpr std::size_t kMaxLineLength = 4096;

  // The steps of the lines that could be read, each problem ("file:line: what") added; nothing
  // when the file cannot be read at all, is not a regular file or is too large.
  static std::optional<Scenario> read(const std::filesystem::path& file, std::vector<std::string>& problems);
  // The same from text in memory, named as file in the problems.
  static std::optional<Scenario> parse(std::string_view text, const std::filesystem::path& file,
                                       std::vector<std::string>& problems);

  const std::filesystem::path& file() const { return file_; }
  const std::vector<ScenarioStep>& steps() const { return steps_; }

 private:
  std::filesystem::path file_;
  std::vector<ScenarioStep> steps_;
};

}  // namespace sky
