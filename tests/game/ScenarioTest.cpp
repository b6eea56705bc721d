/*
 * Gives Scenario::read one path after another, from pipes and devices to files just past the
 * limits, and checks the problem it reports. A refused path must yield exactly one problem; an
 * accepted one must yield none, and its steps are compared with their line numbers and words.
 */
#include "game/Scenario.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "tests/engine/scene/ContentFiles.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What cannot be a scenario file is refused at once with what was wrong, never read for ever.
TEST(ScenarioTest, OnlyARegularFileWithinTheLimitsIsRead) {
  ContentFiles files;
  // The opening words and quote are 12 characters, the filling is 4096 and the closing quote 1,
  // which gives the 4109 in the expected message.
  const std::string longLine = "expect log \"" + std::string(Scenario::kMaxLineLength, 'a') + "\"";
  const struct {
    const char* name;
    // A function and not a ready path, so that each file is made only when its case is reached.
    std::function<fs::path()> make;
    std::string says;  // empty: read, with its steps
  } cases[] = {
      {"a FIFO with no writer",
       [&] {
         const fs::path fifo = files.dir() / "pipe.scenario";
         // Opening a FIFO for reading normally waits until someone writes. A reader that opened it
         // before looking at its type would hang this test instead of failing it.
         EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
         return fifo;
       },
       "pipe.scenario: is a FIFO (named pipe), not a regular file; a scenario is read from a file"},
      {"a device", [] { return fs::path("/dev/zero"); }, "/dev/zero: is a device, not a regular file"},
      {"a folder", [&] { return files.dir(); }, ": is a folder, not a regular file"},
      {"a file past the size limit",
       [&] { return files.write("big.scenario", std::string(Scenario::kMaxBytes + 1, '#')); },
       "big.scenario: is larger than a scenario file may be (4 MiB)"},
      {"a line past the length limit", [&] { return files.write("long.scenario", "frames 1\n" + longLine + "\n"); },
       "long.scenario:2: the line is 4109 characters long; a line holds at most 4096"},
      {"a file at the limits", [&] { return files.write("fine.scenario", "frames 1\n# a comment\nadvance 2"); }, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> problems;
    const auto scenario = Scenario::read(c.make(), problems);
    if (c.says.empty()) {
      ASSERT_TRUE(scenario) << c.name;
      // gtest evaluates the message only when the check fails, so front() is never called on an
      // empty list.
      EXPECT_TRUE(problems.empty()) << c.name << ": " << problems.front();
      ASSERT_EQ(scenario->steps().size(), 2u) << c.name;
      EXPECT_EQ(scenario->steps()[1].line, 3) << c.name;
      EXPECT_EQ(scenario->steps()[1].words, (std::vector<std::string>{"advance", "2"})) << c.name;
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.name;
    EXPECT_TRUE(has(problems.front(), c.says)) << c.name << ": wanted \"" << c.says << "\" in " << problems.front();
  }
}

}  // namespace
}  // namespace sky::test
