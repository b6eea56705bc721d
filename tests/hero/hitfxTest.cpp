/*
 * Hits a wall that carries hitfx and counts the Explosion objects left among the scene roots as
 * time is stepped. Objects already marked for destruction are not counted.
 */
#include "hero/hitfx.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/TriggerRig.h"

namespace sky {
namespace {

class hitfxTest : public ::testing::Test, public test::TriggerRig {
 protected:
  hitfxTest() {
    // Both colliders are made solid, since hit() reports a collision and not a trigger contact.
    add("Rock", "Untagged").getComponent<Collider>()->isTrigger = false;
    add("Wall", "Untagged").getComponent<Collider>()->isTrigger = false;
    at("Wall").transform().setPosition({3, 1, 2});
    at("Wall").addComponent<hitfx>().explosion =
        std::make_shared<Template>("Explosion", [](Scene& s) { return s.createDetached("Explosion"); });
    rt.frame(kFrame);
  }
  int explosions() {
    int n = 0;
    for (const auto& root : rt.scene().roots())
      if (root->name() == "Explosion" && !root->destroyPending()) ++n;
    return n;
  }
  void hit() { contact(ContactKind::CollisionEnter, "Rock", "Wall"); }
};

TEST_F(hitfxTest, EachHitMakesAnExplosionAtTheObjectThatGoesFiveSecondsLater) {
  hit();
  seconds(0.4);
  hit();
  seconds(0.4);
  hit();  // three within 1 s: at 0, 0.42 and 0.84 s
  EXPECT_EQ(explosions(), 3);
  for (const auto& root : rt.scene().roots())
    if (root->name() == "Explosion") {
      EXPECT_EQ(root->transform().position(), glm::vec3(3, 1, 2));
    }
  EXPECT_TRUE(rt.scene().findPath("/Level/Wall")) << "the object itself stays";

  seconds(4.14);  // 4.98 s after the first
  EXPECT_EQ(explosions(), 3);
  seconds(0.04);
  EXPECT_EQ(explosions(), 2);
  // 5.44 s on the clock: the second explosion, made at 0.42 s, ended at 5.42 s. The next step
  // reaches 5.86 s, past the third one's end at 5.84 s.
  seconds(0.42);
  EXPECT_EQ(explosions(), 1);
  seconds(0.42);
  EXPECT_EQ(explosions(), 0);
}

TEST_F(hitfxTest, PauseKeepsTheExplosionUntilFiveSecondsOfGameTimeHavePassed) {
  hit();
  seconds(2);
  rt.time().setTimeScale(0.0f);
  seconds(10);
  EXPECT_EQ(explosions(), 1);
  rt.time().setTimeScale(1.0f);
  // 2 + 2.9 = 4.9 s of game time; the 10 s pause adds nothing.
  seconds(2.9);
  EXPECT_EQ(explosions(), 1);
  seconds(0.2);
  EXPECT_EQ(explosions(), 0);
}

}  // namespace
}  // namespace sky
