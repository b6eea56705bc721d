/*
 * Sets up enemies in different states beside a hero and checks which of them get a health bar. A
 * bar needs an enemy that is damaged or has a target and that is not beaten; damage alone is not
 * enough.
 */
#include "hero/EnemyHealthBars.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "packages/character/Health.h"
#include "tests/packages/character/FightRig.h"

namespace sky {
namespace {

TEST(EnemyHealthBarsTest, ABarIsUpWhileAnEnemyIsHurtOrFightingUntilItIsBeaten) {
  test::FightRig r;
  auto& idle = r.enemy("Idle", {0, 0, -40});  // out of sight, full health
  auto& hurt = r.enemy("Hurt", {0, 0, -45});
  auto& near = r.enemy("Near", {0, 0, 6});  // sees the hero and comes
  auto& beaten = r.enemy("Beaten", {0, 0, -50});
  auto& bystander = r.world.rt.scene().createObject("Bystander").addComponent<Health>();
  bystander.takeDamage(5);  // hurt, but no enemy
  // Gives Near time to notice the hero. The enemies are damaged afterwards and checked with no
  // further frame, so their state is exactly what the damage left.
  r.seconds(0.5);
  hurt.object().getComponent<Health>()->takeDamage(10);
  beaten.object().getComponent<Health>()->takeDamage(1000);
  ASSERT_EQ(near.target(), r.hero);

  const struct {
    const EnemyAI& who;
    bool shown;
  } cases[] = {{idle, false}, {hurt, true}, {near, true}, {beaten, false}};
  for (const auto& c : cases)
    EXPECT_EQ(EnemyHealthBars::barShown(*c.who.object().getComponent<Health>()), c.shown) << c.who.object().name();
  EXPECT_FALSE(EnemyHealthBars::barShown(bystander));
}

}  // namespace
}  // namespace sky
