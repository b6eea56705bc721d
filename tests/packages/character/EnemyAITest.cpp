/*
 * Plays enemies against a rigged hero in fixed 0.02 s frames and judges them by outcome:
 * positions, health, the animator's flags and the stored "Enemy" count. A test places an enemy
 * through the rig, adjusts its fields before any time passes, then advances the world with
 * seconds() or kickFor(). Values read between two advances split one attack or one defeat into its
 * phases, so the durations have to fit the wind-up and kick timings being tested.
 */
#include "packages/character/EnemyAI.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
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
  EXPECT_LT(glm::distance(near.transform().position(), hero), near.attackReach) << "stops inside its reach";
  EXPECT_EQ(away.target(), nullptr) << "out of sight";
  EXPECT_NEAR(away.transform().position().z, -20, 1e-3f);
  EXPECT_LT(r.health->currentHealth, r.health->maxHealth) << "and hits once in reach";
}

TEST(EnemyAITest, WindsUpBeforeItStrikesSoAHeroWhoStepsAwayIsNotHit) {
  for (const bool stepAway : {false, true}) {
    SCOPED_TRACE(stepAway ? "stepping away" : "standing");
    FightRig r;
    auto& e = r.enemy("Thug", {0, 0, 1.2f});
    e.windUp = 0.6f;
    auto* pose = e.object().getComponent<Animator>();
    ASSERT_NE(pose, nullptr);
    r.seconds(0.1);
    ASSERT_TRUE(e.windingUp());
    EXPECT_TRUE(pose->getBool("windUp")) << "the wind-up shows";
    const glm::vec3 before = r.position();
    // The enemy stands near z = 1.2, so a hero moved 2.5 back is about 3.7 away when the strike
    // comes, while the standing hero stays within reach.
    if (stepAway) r.hero->transform().setPosition(before - glm::vec3(0, 0, 2.5f));
    // With the 0.1 s above this ends near 0.5 s, still inside the 0.6 s wind-up; the next 0.2 s
    // carries it to about 0.7 s, past the strike.
    r.seconds(0.4);
    EXPECT_FLOAT_EQ(r.health->currentHealth, r.health->maxHealth) << "nothing lands during the wind-up";
    r.seconds(0.2);
    EXPECT_FALSE(pose->getBool("windUp"));
    if (stepAway) {
      EXPECT_FLOAT_EQ(r.health->currentHealth, r.health->maxHealth) << "the swing misses";
    } else {
      EXPECT_FLOAT_EQ(r.health->currentHealth, r.health->maxHealth - e.attackDamage);
      EXPECT_LT(r.position().z, before.z - 0.5f * e.knockBack) << "knocked back, away from the enemy";
    }
  }
}

TEST(EnemyAITest, ComesAtItsTargetFromTheSideItsFlankNames) {
  FightRig r;  // the hero faces +Z
  auto& e = r.enemy("Thug", {0, 0, 8});
  e.flank = 180.0f;
  // The wind-up outlasts the 6 s run, so no blow knocks the hero away and the offset below
  // compares two settled positions.
  e.windUp = 100.0f;  // it winds up for good once there, and stays put
  r.seconds(6);
  // The enemy starts at z = 8, in front of the hero, so a negative z offset means it has passed
  // him.
  const glm::vec3 off = e.transform().position() - r.position();
  EXPECT_LT(off.z, -0.6f * e.attackReach) << "it went round to the hero's back";
  EXPECT_TRUE(e.windingUp());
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
  // Without sight it does not walk off or attack, which keeps it within reach of the kicks.
  e.sightRange = 0;
  r.seconds(0.1);
  r.kickFor(0.1);
  EXPECT_EQ(r.world.rt.store().getInt("Enemy"), 0) << "still standing";
  // Releasing the button in between makes this a fresh press, so a second kick lands without
  // waiting for the repeat interval; the two together use up the 60 health.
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
  // Count goes from 1 to 2 and is then added to the stored 1, giving 3. The tally therefore stays
  // right only while the defeated enemy's component remains disabled.
  r.world.rt.frame(0.02);
  EXPECT_EQ(e.Count, 2);
  EXPECT_EQ(r.world.rt.store().getInt("Enemy"), 3);
  EXPECT_EQ(r.world.rt.log().lines().back(), "Value2");
}

}  // namespace
}  // namespace sky
