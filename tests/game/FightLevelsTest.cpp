// Every fight level of the shipped gameplay scene can be cleared by a hero who stands his ground
// and keeps the kick button held: its enemies come to him and he counts each one down once.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/Button.h"
#include "game/GameSetup.h"
#include "mission/Level_Manager.h"

namespace sky {
namespace {

struct FightLevel {
  int level;
  int enemies;
};

class FightLevelsTest : public ::testing::TestWithParam<FightLevel> {};

TEST_P(FightLevelsTest, KicksAloneClearTheLevelAndEachEnemyCountsOnce) {
  const auto [level, enemies] = GetParam();
  resetClassWideState();
  Runtime rt;
  rt.log().setEcho(false);
  setUpGame(rt, GameOptions{defaultContentDir(), std::nullopt, false});
  rt.store().setInt("Levels", level);
  ASSERT_TRUE(rt.loadNow("Gameplay"));
  rt.runFrames(1);
  Level_Manager::instance->LevelsCheck();
  auto* kick = rt.scene().findPath("/HUD/MobileControl/ActionButtons/Kick")->getComponent<Button>();
  rt.post([kick] { kick->press(); });

  int frames = 0;
  while (rt.store().getInt("Unlock") != level && frames++ < 60 * 30) rt.frame();
  EXPECT_EQ(rt.store().getInt("Unlock"), level) << "cleared within 30 s";
  EXPECT_EQ(rt.store().getInt("Enemy"), enemies);
  int defeats = 0;
  for (const auto& line : rt.log().lines()) defeats += line == "Value1";
  EXPECT_EQ(defeats, enemies);
  EXPECT_FALSE(rt.scene().findPath("/HUD/failPenal")->activeSelf()) << "the hero survived";
}

INSTANTIATE_TEST_SUITE_P(Levels, FightLevelsTest,
                         ::testing::Values(FightLevel{3, 2}, FightLevel{5, 4}, FightLevel{7, 2}, FightLevel{9, 3},
                                           FightLevel{10, 4}),
                         [](const auto& p) { return "Level" + std::to_string(p.param.level); });

}  // namespace
}  // namespace sky
