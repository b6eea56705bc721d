/*
 * Gives RunInvariants one change at a time and compares the kind of breakage it reports with the
 * kind expected. Each row of the table gets a Runtime of its own: the earlier settings are stored,
 * the checker is built, one frame runs, and then the later settings and the log line are written.
 * A row with an empty kind must pass without a report.
 */
#include "game/Monkey.h"

#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/store/StoredSettings.h"

namespace sky::test {
namespace {

TEST(MonkeyTest, EachRuleBrokenIsCaughtAndWhatIsAllowedIsNot) {
  const struct {
    const char* name;
    std::map<std::string, std::int32_t> before, after;
    const char* log;
    double seconds;
    std::string kind;  // "" nothing broken
  } cases[] = {
      {"score rises", {{"Secore", 10}}, {{"Secore", 30}}, nullptr, 0.01, ""},
      {"score falls", {{"Secore", 10}}, {{"Secore", 9}}, nullptr, 0.01, "score fell"},
      {"coins are spent", {{"Coins", 10}}, {{"Coins", 0}}, nullptr, 0.01, ""},
      {"a key the game never writes", {}, {{"Secor", 1}}, nullptr, 0.01, "stored key"},
      {"a read-only key written", {}, {{"Restart", 1}}, nullptr, 0.01, "stored key"},
      {"a car taken back", {{"Car3", 1}}, {{"Car3", 0}}, nullptr, 0.01, "stored key"},
      {"a costume bought", {}, {{"4", 1}}, nullptr, 0.01, ""},
      {"a level past the last", {}, {{"Levels", 12}}, nullptr, 0.01, "stored key"},
      {"an error line", {}, {}, "error: something", 0.01, "error line"},
      {"a line about errors", {}, {}, "no errors here", 0.01, ""},
      {"a slow frame", {}, {}, nullptr, 0.25, "slow frame"},
  };
  for (const auto& c : cases) {
    Runtime rt;
    rt.log().setEcho(false);
    for (const auto& [k, v] : c.before) rt.store().setInt(k, v);
    // Built once the earlier settings are stored, so Secore going from 10 to 9 is a fall it can
    // see. Its 0.1 is the limit for a frame in seconds: 0.25 is reported, 0.01 passes.
    RunInvariants invariants(rt, 0.1);
    rt.frame();
    for (const auto& [k, v] : c.after) rt.store().setInt(k, v);
    if (c.log) rt.log().line(c.log);
    const auto broken = invariants.check(c.seconds);
    EXPECT_EQ(broken ? broken->kind : "", c.kind) << c.name << (broken ? ": " + broken->what : "");
    if (broken) {
      EXPECT_EQ(broken->frame, 1u) << c.name;
    }
  }
}

}  // namespace
}  // namespace sky::test
