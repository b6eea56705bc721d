/*
 * Checks the bot from the outside in two ways. The first tests call the reading of the level list
 * and the wording of a result line directly, with made-up values. The later ones let the bot play
 * level 1 through the command line, once on the default content and once on a copy in which it
 * cannot win, and compare the report, the stored settings and the folders left behind.
 */
#include "game/autoplay/Autoplay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/store/StoredSettings.h"
#include "game/GameSetup.h"
#include "tests/engine/scene/ContentFiles.h"
#include "tests/game/SkyguardRun.h"

namespace sky::test {
namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(AutoplayTest, LevelsAreAllOneOrAListOfOneToTen) {
  const struct {
    const char* given;
    std::vector<int> levels;  // empty: refused
  } cases[] = {
      {"all", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"3", {3}},
      {"10", {10}},
      {"1,3,5", {1, 3, 5}},
      {"0", {}},
      {"11", {}},
      {"-1", {}},
      {"1,,3", {}},
      {"3,", {}},
      {"3x", {}},
      {"", {}},
      {"ALL", {}},
  };
  for (const auto& c : cases) {
    std::string why;
    const auto levels = autoplayLevels(c.given, why);
    // A refusal has no value and is turned into an empty list here, which is how the table marks
    // it. The check of the reason below then makes sure that the refused text is quoted.
    EXPECT_EQ(levels.value_or(std::vector<int>{}), c.levels) << c.given;
    if (c.levels.empty()) {
      EXPECT_TRUE(has(why, std::string("got \"") + c.given + "\"")) << why;
    }
  }
}

TEST(AutoplayTest, ALineSaysTheOutcomeTheCountdownUsedTheScoreAndWhy) {
  AutoplayResult won;
  // 45 of 150 s is the 30 % in the line, and 21.25 s is printed with one decimal as 21.2. Nothing
  // is said of flights, as their number was left at its default.
  won.level = 3, won.won = true, won.used = 45.0, won.limit = 150.0, won.scorePaid = 300, won.fought = true,
  won.fightSeconds = 21.25;
  EXPECT_EQ(autoplayLine(won), "level 3: won, 45.0 s of its 150 s countdown (30 %), fought 21.2 s, score +300, 0 deaths");
  AutoplayResult lost;
  // Covers the other wording: one death is in the singular, the flights are counted, and the
  // reason follows a colon at the end.
  lost.level = 4, lost.used = 220.0, lost.limit = 220.0, lost.deaths = 1, lost.flights = 2,
  lost.why = "the countdown ran out, at (1, 0, 2)";
  EXPECT_EQ(autoplayLine(lost),
            "level 4: lost, 220.0 s of its 220 s countdown (100 %), flew 2 times, score +0, 1 death: "
            "the countdown ran out, at (1, 0, 2)");
}

// The first mission, from the splash screen on: won, and its progress is in the folder given.
TEST(AutoplayTest, TheFirstMissionIsWonFromTheMenuAndItsProgressKept) {
  ContentFiles data;
  const PlayerHome home;
  const auto run = runSkyguard({"--autoplay", "1", "--headless", "--data-dir", data.dir().string()});
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_TRUE(has(run.out, "level 1: won,")) << run.out;
  EXPECT_TRUE(has(run.out, "\n1 passed, 0 failed\n")) << run.out;
  Log log;
  log.setEcho(false);
  const auto store = StoredSettings::open(data.dir(), log);
  // The values are read from the folder after the run, so they show that the win was written to
  // disk and not just reported.
  EXPECT_EQ(store->getInt("Unlock"), 1);
  EXPECT_EQ(store->getInt("Secore"), 300);
  EXPECT_TRUE(home.untouched());
}

// The hospital's drop-off lifted out of reach: the level is lost on the countdown, and the
// line says where the hero was stuck and why; the run's own fresh folder is gone afterwards.
TEST(AutoplayTest, ALevelThatCannotBeWonFailsWithWhereAndWhy) {
  ContentFiles content;
  const auto dir = content.copyFrom(defaultContentDir(), "content");
  const auto file = dir / "scenes" / "Gameplay" / "L1.json";
  nlohmann::json level = nlohmann::json::parse(std::ifstream(file));
  bool lifted = false;
  // A std::function, because the lambda has to call itself for the children, at whatever depth
  // they are. Index 1 of the position is the height, so a drop-off at height 0.5 ends up at 10.5.
  const std::function<void(nlohmann::json&)> lift = [&](nlohmann::json& o) {
    if (o.value("tag", "") == "InjuredFinish") {
      o["transform"]["position"][1] = o["transform"]["position"][1].get<double>() + 10.0;
      lifted = true;
    }
    if (o.contains("children"))
      for (auto& child : o["children"]) lift(child);
  };
  for (auto& o : level["objects"]) lift(o);
  // If no object had the tag, the level would be unchanged and could be won, and the checks below
  // would fail for a misleading reason.
  ASSERT_TRUE(lifted);
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before the run reads it.
  std::ofstream(file) << level.dump(2);

  const PlayerHome home;
  const auto run = runSkyguard({"--autoplay", "1", "--headless", "--content", dir.string()});
  EXPECT_EQ(run.code, 1) << run.out << run.err;
  EXPECT_TRUE(has(run.out, "level 1: lost, 150.0 s of its 150 s countdown (100 %)")) << run.out;
  EXPECT_TRUE(has(run.out, "the countdown ran out, at (")) << run.out;
  EXPECT_TRUE(has(run.out, "above the hero at")) << run.out;
  EXPECT_TRUE(has(run.out, "out of reach on foot")) << run.out;
  EXPECT_TRUE(has(run.out, "\n0 passed, 1 failed\n")) << run.out;
  const std::string kept = "progress kept in ";
  const auto at = run.out.find(kept);
  ASSERT_NE(at, std::string::npos) << run.out;
  // Takes what stands between "progress kept in " and the end of that line: the start is moved by
  // the length of the phrase, and the same length is taken off the distance to the newline.
  const std::string folder = run.out.substr(at + kept.size(), run.out.find('\n', at) - at - kept.size());
  EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
  EXPECT_TRUE(home.untouched());
}

}  // namespace
}  // namespace sky::test
