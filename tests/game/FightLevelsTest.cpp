// Every level of the shipped gameplay scene that is won by beating its enemies, played by a
// hero who stands his ground from the start and keeps the kick button held: the enemies come at
// him from their sides, one of them from behind, where no kick reaches, so standing still does
// not win the level and the hero is worn down instead. A hero who does nothing is beaten.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/Button.h"
#include "game/GameSetup.h"
#include "mission/Level_Manager.h"
#include "packages/character/EnemyAI.h"
#include "packages/character/Health.h"

namespace sky {
namespace {

class FightLevelsTest : public ::testing::TestWithParam<int> {
 protected:
  // The level as it begins once the briefing is closed.
  static void start(Runtime& rt, int level) {
    rt.log().setEcho(false);
    setUpGame(rt, GameOptions{defaultContentDir(), std::nullopt, false});
    rt.store().setInt("Levels", level);
    ASSERT_TRUE(rt.loadNow("Gameplay"));
    rt.runFrames(1);
    Level_Manager::instance->LevelsCheck();
  }
};

TEST_P(FightLevelsTest, HoldingKickInPlaceDoesNotWin) {
  const int level = GetParam();
  resetClassWideState();
  Runtime rt;
  ASSERT_NO_FATAL_FAILURE(start(rt, level));
  SceneObject* hero = rt.scene().findWithTag("Player");
  ASSERT_NE(hero, nullptr);
  Health* life = hero->getComponent<Health>();
  ASSERT_NE(life, nullptr);
  auto* kick = rt.scene().findPath("/HUD/MobileControl/ActionButtons/Kick")->getComponent<Button>();
  rt.post([kick] { kick->press(); });

  rt.runFrames(60 * 45);  // 45 s
  EXPECT_NE(rt.store().getInt("Unlock"), level) << "standing still won the level";
  EXPECT_LT(life->currentHealth, life->maxHealth) << "the enemies got at him";
  int standing = 0;
  for (Component* c : rt.scene().componentsInOrder())
    if (auto* ai = dynamic_cast<EnemyAI*>(c); ai && ai->object().activeInHierarchy())
      standing += !ai->object().getComponent<Health>()->depleted();
  EXPECT_GT(standing, 0) << "someone is still standing";
}

// A hero who does nothing at all is beaten well within the countdown: the enemies follow him
// wherever their blows knock him (over a kerb too).
TEST_P(FightLevelsTest, AHeroWhoDoesNothingIsBeaten) {
  const int level = GetParam();
  resetClassWideState();
  Runtime rt;
  ASSERT_NO_FATAL_FAILURE(start(rt, level));
  Health* life = rt.scene().findWithTag("Player")->getComponent<Health>();
  int frames = 0;
  while (!life->depleted() && frames < 60 * 90) rt.runFrames(60), frames += 60;
  EXPECT_TRUE(life->depleted()) << "still " << life->currentHealth << " after 90 s";
}

INSTANTIATE_TEST_SUITE_P(Levels, FightLevelsTest, ::testing::Values(3, 5, 7, 9, 10),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

}  // namespace
}  // namespace sky
