#pragma once
// A scenario file, read into steps: one command a line, words split at spaces, "quoted words"
// kept whole (\" and \\ inside them), '#' outside quotes starting a comment. What the commands
// mean is ScenarioRunner's business; docs/CONTENT.md lists them.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sky {

struct ScenarioStep {
  int line;
  std::string text;                // the line as written, comment and outer spaces dropped
  std::vector<std::string> words;  // the command first
};

class Scenario {
 public:
  // The steps of the lines that could be read, each problem ("file:line: what") added; nothing
  // when the file cannot be read at all.
  static std::optional<Scenario> read(const std::filesystem::path& file, std::vector<std::string>& problems);

  const std::filesystem::path& file() const { return file_; }
  const std::vector<ScenarioStep>& steps() const { return steps_; }

 private:
  std::filesystem::path file_;
  std::vector<ScenarioStep> steps_;
};

}  // namespace sky
