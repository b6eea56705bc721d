#include "game/LevelBench.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/ClassWide.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/store/StoreFiles.h"

namespace sky {
namespace {

// The bench must time the levels as played (past the cut-scene and the briefing), draw through
// the drawing it is given, and never touch a player's stored progress.
TEST(LevelBenchTest, TimesEachLevelLiveWithItsDrawingAndLeavesStoredProgressAlone) {
  test::TempDir dir;
  LevelBenchSettings settings;
  settings.game.contentDir = defaultContentDir();
  settings.game.dataDir = dir.path();
  settings.firstLevel = 1;
  settings.lastLevel = 3;
  settings.warmUpFrames = 5;
  settings.drawnWarmUpFrames = 2;
  settings.timedFrames = 10;
  int draws = 0;
  int heroDraws = 0;
  int drawnAndWaited = 0;
  settings.draw = [&](Runtime& rt) {
    ++draws;
    if (SceneObject* hero = rt.scene().findPath("/Hero"); hero && hero->activeInHierarchy()) ++heroDraws;
  };
  settings.frameDrawn = [&] { ++drawnAndWaited; };

  const std::vector<LevelBenchResult> results = benchLevels(settings);

  ASSERT_EQ(results.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(results[i].level, i + 1);
  for (const LevelBenchResult& r : results) {
    EXPECT_TRUE(r.live) << "level " << r.level;
    EXPECT_GT(r.frameMs, 0.0) << "level " << r.level;
    EXPECT_GE(r.frameMs, r.drawMs) << "level " << r.level;
    EXPECT_GE(r.slowestFrameMs, r.frameMs) << "level " << r.level;
  }
  EXPECT_EQ(heroDraws, 3 * (settings.drawnWarmUpFrames + settings.timedFrames))
      << "the warm-up's last frames and every timed one are drawn";
  EXPECT_EQ(draws, heroDraws) << "and only those";
  EXPECT_EQ(drawnAndWaited, draws) << "each drawn frame is followed by its wait";
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the bench keeps its settings in memory";

  std::ostringstream out;
  printLevelBench(results, out);
  const std::string text = out.str();
  for (const char* name : {"level1_frame_ms=", "level1_logic_ms=", "level1_draw_ms=", "level3_slowest_frame_ms=",
                           "level2_live=1\n"})
    EXPECT_NE(text.find(name), std::string::npos) << name << " in\n" << text;
}

// Left alone, the bank robbers get away: from then on the level sits frozen behind its failure
// panel, which a bench must not take for play.
TEST(LevelBenchTest, ALostLevelIsNoLongerInPlay) {
  resetClassWideState();
  Runtime rt;
  setUpBenchGame(rt);
  ASSERT_TRUE(startLevelAsPlayer(rt, 5));
  rt.runFrames(60);
  ASSERT_TRUE(levelInPlay(rt));
  for (int i = 0; i < 3000 && levelInPlay(rt); ++i) rt.frame(1.0 / 60.0);
  SceneObject* failPanel = rt.scene().findPath("/HUD/failPenal");
  ASSERT_NE(failPanel, nullptr);
  EXPECT_TRUE(failPanel->activeInHierarchy());
  EXPECT_FALSE(levelInPlay(rt));
  SceneObject* hero = rt.scene().findPath("/Hero");
  EXPECT_TRUE(hero != nullptr && hero->activeInHierarchy()) << "the hero is still up: only the panel says the level is lost";
}

}  // namespace
}  // namespace sky
