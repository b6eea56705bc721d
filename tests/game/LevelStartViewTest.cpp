// Every level of the shipped gameplay scene, started as a player starts it, begins with the
// player's camera behind the hero, both looking at the level's first goal, and the hero standing
// clear of the solids.
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "engine/core/ClassWide.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Runtime.h"
#include "game/LevelBench.h"
#include "mission/GoalMarker.h"
#include "packages/locomotion/OrbitCamera.h"

namespace sky {
namespace {

class LevelStartViewTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelStartViewTest, TheCameraStandsBehindTheHeroFacingTheFirstGoalAndTheHeroStandsClear) {
  resetClassWideState();
  Runtime rt;
  setUpBenchGame(rt);
  ASSERT_TRUE(startLevelAsPlayer(rt, GetParam()));
  rt.runFrames(2);

  const auto goals = GoalMarker::shownIn(rt.scene());
  ASSERT_FALSE(goals.empty());
  SceneObject* hero = rt.scene().findWithTag("Player");
  ASSERT_NE(hero, nullptr);
  auto* cam = rt.scene().findPath("/Hero/PlayerCam")->getComponent<OrbitCamera>();
  glm::vec3 to = goals.front()->transform().position() - hero->transform().position();
  to.y = 0.0f;
  EXPECT_GT(glm::dot(cam->groundForward(), glm::normalize(to)), 0.99f)
      << "looking at " << goals.front()->object().path();
  // Behind him: his back in view, not his face, and the stick's forward is his forward.
  glm::vec3 facing = hero->transform().forward();
  facing.y = 0.0f;
  EXPECT_GT(glm::dot(glm::normalize(facing), cam->groundForward()), 0.99f) << "the hero faces the camera";
  glm::vec3 back = cam->transform().position() - hero->transform().position();
  back.y = 0.0f;
  EXPECT_LT(glm::dot(back, glm::normalize(facing)), -1.0f) << "the camera is not behind the hero";

  auto* capsule = hero->getComponent<CharacterCapsule>();
  const glm::vec3 push = rt.physics()->capsulePushOut(
      {capsule->worldCentre(), capsule->worldRadius(), capsule->worldHeight()}, hero);
  EXPECT_LT(glm::length(push), 0.01f) << "the start point is inside a solid";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelStartViewTest, ::testing::Range(1, 11),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

}  // namespace
}  // namespace sky
