#include "packages/character/ContactDamage.h"

#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "tests/packages/character/FightRig.h"

namespace sky {
namespace {

using test::FightRig;

float healthOf(SceneObject& o) { return o.getComponent<Health>()->currentHealth; }

TEST(ContactDamageTest, ABeamHurtsEnemiesInItOnEntryAndThenEveryIntervalButNeverTheHero) {
  FightRig r;
  auto& enemy = r.enemy("Thug", {0, 0, 3}, 1000).object();
  enemy.getComponent<EnemyAI>()->sightRange = 0;
  // A beam from the hero's chest forward, the way the laser sits on it.
  auto& beam = r.world.box("Beam", r.position() + glm::vec3(0, 1, 3), {0.4f, 0.4f, 6}, true);
  beam.setActive(false);
  auto& damage = beam.addComponent<ContactDamage>();
  damage.damage = 10;
  damage.repeatEvery = 0.5f;
  r.seconds(0.1);

  beam.setActive(true);
  r.seconds(0.04);
  EXPECT_FLOAT_EQ(healthOf(enemy), 990) << "at once";
  r.seconds(1.02);  // a little over 1 s inside
  EXPECT_FLOAT_EQ(healthOf(enemy), 970);
  EXPECT_FLOAT_EQ(r.health->currentHealth, r.health->maxHealth);

  beam.setActive(false);
  r.seconds(1);
  EXPECT_FLOAT_EQ(healthOf(enemy), 970);
  beam.setActive(true);  // switched on again: a new touch
  r.seconds(0.04);
  EXPECT_FLOAT_EQ(healthOf(enemy), 960);
}

TEST(ContactDamageTest, ABoltHurtsEachEnemyItFliesThroughOnce) {
  FightRig r;
  auto& first = r.enemy("First", {0.8f, 0, 6}, 100).object();
  auto& second = r.enemy("Second", {-0.8f, 0, 12}, 100).object();
  auto& hero = r.enemy("NotAnEnemy", {0.8f, 0, 9}, 100).object();
  hero.setTag("Player");
  for (SceneObject* o : {&first, &second, &hero}) o->getComponent<EnemyAI>()->sightRange = 0;
  // The bolt: a body the attack pushes, with a volume around it that does the hurting; it
  // passes beside them, close enough for the volume.
  auto& bolt = r.world.ball("Bolt", r.position() + glm::vec3(0, 1, 1.5f), 0.2f, 1.0f, false);
  auto& spark = r.world.rt.scene().createObject("Spark", &bolt);
  auto& volume = spark.addComponent<SphereCollider>();
  volume.isTrigger = true;
  volume.radius = 0.6f;
  spark.addComponent<ContactDamage>().damage = 40;
  bolt.getComponent<RigidBody>()->addForce({0, 0, 20});
  r.seconds(1);
  EXPECT_FLOAT_EQ(healthOf(first), 60);
  EXPECT_FLOAT_EQ(healthOf(second), 60);
  EXPECT_FLOAT_EQ(healthOf(hero), 100) << "only enemies";
}

}  // namespace
}  // namespace sky
