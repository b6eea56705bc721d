#include "packages/character/EnemyAI.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/store/StoredSettings.h"
#include "tests/packages/character/FightRig.h"

namespace sky {
namespace {

using test::FightRig;

TEST(EnemyAITest, ChasesWhatItSeesAndStopsInReach) {
  FightRig r;
  auto& near = r.enemy("Near", {0, 0, 10});
  auto& away = r.enemy("Away", {0, 0, -20});
  r.seconds(4);
  const glm::vec3 hero = r.position();
  EXPECT_EQ(near.target(), r.hero);
  EXPECT_NEAR(glm::distance(near.transform().position(), hero), near.attackReach, 0.15f);
  EXPECT_EQ(away.target(), nullptr) << "out of sight";
  EXPECT_NEAR(away.transform().position().z, -20, 1e-3f);
  EXPECT_LT(r.health->currentHealth, r.health->maxHealth) << "and hits once in reach";
}

TEST(EnemyAITest, LeavesAHeroAloneWhoFliesOverheadOrHasFallen) {
  FightRig r;
  auto& e = r.enemy("Thug", {0, 0, 5});
  r.hero->transform().setPosition(r.position() + glm::vec3(0, 7, 0));
  r.manager->currentBehaviour = r.flight->behaviourCode;  // hovering: no gravity
  r.seconds(4);
  EXPECT_EQ(e.target(), r.hero) << "it sees him and stands below";
  EXPECT_FLOAT_EQ(r.health->currentHealth, r.health->maxHealth);

  r.hero->transform().setPosition(r.position() - glm::vec3(0, 7, 0));
  r.health->takeDamage(r.health->maxHealth);
  r.seconds(1);
  EXPECT_EQ(e.target(), nullptr);
  EXPECT_FLOAT_EQ(r.health->currentHealth, 0) << "no more hits once he is down";
}

TEST(EnemyAITest, ADefeatedEnemyStopsAndIsCountedOnce) {
  FightRig r;
  r.world.rt.store().setInt("Enemy", 0);
  auto& e = r.enemy("Thug", {0, 0, 1.3f});
  e.sightRange = 0;
  r.seconds(0.1);
  r.kickFor(0.1);
  EXPECT_EQ(r.world.rt.store().getInt("Enemy"), 0) << "still standing";
  r.kickFor(0.1);
  EXPECT_EQ(r.world.rt.store().getInt("Enemy"), 1);
  EXPECT_EQ(e.Count, 1);
  EXPECT_EQ(r.world.rt.log().lines(), std::vector<std::string>{"Value1"});
  EXPECT_FALSE(e.enabled()) << "its target update runs no more";
  EXPECT_EQ(e.target(), nullptr);
  EXPECT_EQ(e.destination(), e.transform().position());
  EXPECT_FALSE(e.object().getComponent<CharacterCapsule>()->enabled()) << "fallen, out of the way";

  r.kickFor(1);
  r.seconds(1);
  EXPECT_EQ(r.world.rt.store().getInt("Enemy"), 1) << "kicking the fallen enemy counts nothing";

  // Were its step to run again, it would add its new Count.
  e.setEnabled(true);
  r.world.rt.frame(0.02);
  EXPECT_EQ(e.Count, 2);
  EXPECT_EQ(r.world.rt.store().getInt("Enemy"), 3);
  EXPECT_EQ(r.world.rt.log().lines().back(), "Value2");
}

}  // namespace
}  // namespace sky
