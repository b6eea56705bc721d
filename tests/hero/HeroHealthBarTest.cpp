/*
 * Checks the hero's health bar: the share it shows, the flash after a hit and the trail that
 * drains down to the new value. The share is tested as a plain calculation; flash and trail are
 * tested over frames, because they compare the hero's health with what the bar saw before. They
 * run on real time, so a stopped game clock does not hold them.
 */
#include "hero/HeroHealthBar.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "packages/character/Health.h"

namespace sky {
namespace {

constexpr double kFrame = 0.02;

TEST(HeroHealthBarTest, TheBarIsTheShareOfFullHealthLeft) {
  Runtime rt;
  rt.log().setEcho(false);
  auto& h = rt.scene().createObject("Someone").addComponent<Health>();
  // The share is kept within 0 and 1: -15 of 100 gives 0 and 150 of 100 gives 1. A maximum of 0
  // gives 0 instead of a division by zero.
  const struct {
    float current, max, bar;
  } cases[] = {{100, 100, 1}, {30, 100, 0.3f}, {0, 100, 0}, {-15, 100, 0}, {150, 100, 1}, {5, 0, 0}, {20, 40, 0.5f}};
  for (const auto& c : cases) {
    h.maxHealth = c.max;
    h.currentHealth = c.current;
    EXPECT_FLOAT_EQ(HeroHealthBar::fraction(h), c.bar) << c.current << " of " << c.max;
  }
}

class HeroHealthBarRun : public ::testing::Test {
 protected:
  HeroHealthBarRun() {
    rt.log().setEcho(false);
    hero = &rt.scene().createObject("Hero");
    hero->setTag("Player");
    health = &hero->addComponent<Health>();
    bar = &rt.scene().createObject("Bar").addComponent<HeroHealthBar>();
    // Lets the bar find the hero and take its health as the starting point, so a later hit shows
    // as a change.
    rt.runFrames(2, kFrame);
  }
  // Adding 0.5 rounds to the nearest frame, since a quotient such as 0.2 / 0.02 may fall just
  // below 10 and be cut to 9.
  void seconds(double s) { rt.runFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }
  Runtime rt;
  SceneObject* hero = nullptr;
  Health* health = nullptr;
  HeroHealthBar* bar = nullptr;
};

TEST_F(HeroHealthBarRun, AHitFlashesTheEdgesAndTheLostHealthDrainsAwayInRealTime) {
  EXPECT_FLOAT_EQ(bar->shown(), 1.0f);
  EXPECT_EQ(bar->flash(), 0.0f) << "the hero's arrival is no hit";
  health->takeDamage(30);
  rt.frame(kFrame);
  // The bar drops to 70 of 100 at once, while the trail starts near the old value and follows.
  EXPECT_FLOAT_EQ(bar->shown(), 0.7f);
  EXPECT_FLOAT_EQ(bar->flash(), 1.0f);
  EXPECT_GT(bar->trail(), 0.95f) << "what the hit took is still seen";

  rt.time().setTimeScale(0.0f);  // frozen behind a panel: the flash still fades
  seconds(0.2);
  EXPECT_GT(bar->flash(), 0.0f);
  EXPECT_LT(bar->flash(), 1.0f);
  EXPECT_GT(bar->trail(), 0.7f);
  seconds(1.0);
  EXPECT_EQ(bar->flash(), 0.0f);
  EXPECT_FLOAT_EQ(bar->trail(), 0.7f) << "drained down to what is left";

  health->takeDamage(0.0f);  // a touch that takes nothing is no hit
  rt.frame(kFrame);
  EXPECT_EQ(bar->flash(), 0.0f);
  // 70 left minus 80 is below zero.
  health->takeDamage(80.0f);
  rt.frame(kFrame);
  EXPECT_EQ(bar->shown(), 0.0f) << "below zero shows empty";
  EXPECT_FLOAT_EQ(bar->flash(), 1.0f);
}

TEST_F(HeroHealthBarRun, ANewHeroStartsFullWithoutAFlash) {
  health->takeDamage(50);
  rt.frame(kFrame);
  rt.scene().destroy(*hero);
  auto& next = rt.scene().createObject("Hero2");
  next.setTag("Player");
  auto& fresh = next.addComponent<Health>();
  // Compared with the old hero's count this could pass for new hits, so the bar has to start
  // afresh for a new hero.
  fresh.hitsTaken = 3;  // whatever its count, it is not a hit now
  rt.runFrames(2, kFrame);
  EXPECT_FLOAT_EQ(bar->shown(), 1.0f);
  EXPECT_FLOAT_EQ(bar->trail(), 1.0f);
  EXPECT_EQ(bar->flash(), 0.0f);
}

}  // namespace
}  // namespace sky
