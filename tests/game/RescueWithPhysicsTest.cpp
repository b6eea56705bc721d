// The shipped gameplay scene with the real physics world: the hero moved into the volumes by
// code meets them through the world's own contacts.
#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/store/StoredSettings.h"
#include "game/GameSetup.h"
#include "mission/Level_Manager.h"

namespace sky {
namespace {

bool loggedError(Runtime& rt) {
  for (const auto& line : rt.log().lines())
    if (line.rfind("error", 0) == 0) return true;
  return false;
}

TEST(RescueWithPhysicsTest, TheHeroOnTheStreetUnderTheFirstWindowTakesThePerson) {
  Runtime rt;
  setUpGame(rt, GameOptions{defaultContentDir(), std::nullopt, false});
  ASSERT_NE(rt.physics(), nullptr);
  rt.store().setInt("Levels", 2);
  ASSERT_TRUE(rt.loadNow("Gameplay"));
  rt.runFrames(1);
  // The briefing's OK begins the level: the hero and the level's content appear.
  Level_Manager::instance->LevelsCheck();
  Scene& scene = rt.scene();
  SceneObject* hero = scene.findWithTag("Player");
  SceneObject* carried = scene.findPath("/Hero/Player1Rescue");
  SceneObject* waiting = scene.findPath("/Gameplay/L2/FPickGril");
  SceneObject* pickUp = scene.findPath("/Gameplay/L2/FPickCube");
  ASSERT_TRUE(hero && carried && waiting && pickUp);

  rt.runFrames(30);
  EXPECT_FALSE(carried->activeSelf()) << "nothing touched at the start";
  EXPECT_FALSE(loggedError(rt)) << rt.log().lines().back();

  // Level 2 has no flight: the person at the window is reached from the pavement below it.
  hero->transform().setPosition(pickUp->transform().position() * glm::vec3(1, 0, 1) - glm::vec3(0, 0, 4));
  rt.runFrames(3);
  EXPECT_TRUE(carried->activeSelf());
  EXPECT_FALSE(waiting->activeSelf());

  hero->transform().setPosition({0, 0, -30});  // gone before the wait is over
  rt.runFrames(121);
  EXPECT_FALSE(pickUp->activeSelf());
  EXPECT_TRUE(scene.findPath("/Gameplay/L2/FDropGrilCube")->activeSelf());
  EXPECT_FALSE(loggedError(rt)) << rt.log().lines().back();
}

}  // namespace
}  // namespace sky
