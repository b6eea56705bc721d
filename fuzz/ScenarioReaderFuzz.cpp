// Fuzz target: any text, read as a scenario file. Whatever the text, reading ends with steps and
// problems, never a crash or a hang; every step has its command word, lines come in order and
// no step or problem spans two lines of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> problems;
  const auto scenario =
      sky::Scenario::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.scenario", problems);
  if (!scenario) __builtin_trap();  // text in memory is always read
  int previous = 0;
  for (const auto& step : scenario->steps()) {
    if (step.words.empty() || step.line <= previous || step.text.find('\n') != std::string::npos) __builtin_trap();
    previous = step.line;
  }
  for (const auto& problem : problems)
    if (problem.rfind("fuzz.scenario:", 0) != 0) __builtin_trap();
  return 0;
}
