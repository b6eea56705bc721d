/*
 * Checks how the log echoes to the terminal and how much it keeps in memory, first on a bare Log
 * and then on a runtime set up by setUpGame. Echo and capture are separate: switching the echo off
 * leaves lines() filling, and the note mark appears only in the echo.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/Runtime.h"
#include "game/GameSetup.h"

namespace sky {
namespace {

// The terminal tells the program's notes from the game's lines; the capture keeps both as said.
TEST(LogEcho, MarksNotesButNotTheGamesLines) {
  Log log;
  log.setNoteMark("skyguard: ");
  testing::internal::CaptureStdout();
  log.line("Flying bUTTON");
  log.note("audio: no sound device could be opened, playing silent");
  const std::string echoed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(echoed, "Flying bUTTON\nskyguard: audio: no sound device could be opened, playing silent\n");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Flying bUTTON", "audio: no sound device could be opened, playing silent"}));
}

TEST(LogCapture, KeepsTheLatestLinesWithinItsLimitAndCountsTheRest) {
  struct Case {
    std::size_t limit;
    int written;
    std::size_t keptAtMost;
  };
  // A limit of 0 keeps everything. Otherwise the capture may grow to one line short of twice the
  // limit, so 100 allows 199 and 1 allows 1; 999 lines under a limit of 1000 are all kept.
  const Case cases[] = {{0, 10000, 10000}, {1, 10000, 1}, {100, 10000, 199}, {1000, 999, 999}};
  for (const Case& c : cases) {
    Log log;
    log.setEcho(false);
    log.setCaptureLimit(c.limit);
    for (int i = 0; i < c.written; ++i) log.line("line " + std::to_string(i));
    const auto& lines = log.lines();
    EXPECT_LE(lines.size(), c.keptAtMost) << "limit " << c.limit;
    EXPECT_GE(lines.size(), std::min<std::size_t>(c.limit == 0 ? c.written : c.limit, c.written)) << "limit " << c.limit;
    // Lines are numbered from 0, so the count dropped is also the number of the oldest line kept.
    EXPECT_EQ(lines.size() + log.dropped(), static_cast<std::size_t>(c.written)) << "limit " << c.limit;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "line " + std::to_string(c.written - 1)) << "the latest line is kept";
    EXPECT_EQ(lines.front(), "line " + std::to_string(log.dropped())) << "the ones kept are the latest, in order";
  }
}

TEST(LogCapture, TheGameKeepsTheLatestLinesUnlessToldToKeepAll) {
  const GameOptions defaults;
  Runtime played;
  setUpGame(played, GameOptions{defaultContentDir(), std::nullopt, false});
  for (int i = 0; i < 100000; ++i) played.log().line("a fault said every frame");
  EXPECT_LT(played.log().lines().size(), 2 * defaults.logLinesKept);

  Runtime scenario;
  // The last option, 0, lifts the limit; the exact count below also needs setUpGame to log no line
  // of its own.
  setUpGame(scenario, GameOptions{defaultContentDir(), std::nullopt, false, 0});
  for (int i = 0; i < 5000; ++i) scenario.log().line("a line an expectation may look for");
  EXPECT_EQ(scenario.log().lines().size(), 5000u);
}

}  // namespace
}  // namespace sky
