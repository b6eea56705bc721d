/*
 * Steps one ArrowController in a small level with a hero and two checkpoints tagged Arrow, and
 * reads its rotation, its _distance and the log. Tests move objects or switch checkpoints and then
 * run a frame, because rotation and distance are refreshed by the frame. GetActiveCheckPoint
 * answers for the moment it is called, with no frame needed. The static instance outlives a test,
 * so the fixture resets class-wide state before it adds anything.
 */
#include "mission/ArrowController.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "mission/GoalMarker.h"
#include "packages/character/Health.h"
#include "tests/support/TriggerRig.h"

namespace sky {
namespace {

class ArrowControllerTest : public ::testing::Test, public test::TriggerRig {
 protected:
  ArrowControllerTest() {
    resetClassWideState();
    add("Hero").setTag("Player");
    add("First").setTag("Arrow");
    at("First").transform().setPosition({0, 0, 12.7f});
    add("Second").setTag("Arrow");
    // Only First guides at the start; a test switches Second on when it needs a change of target.
    at("Second").setActive(false);
    at("Second").transform().setPosition({-10, 0, 0});
    arrow = &add("Arrow").addComponent<ArrowController>();
  }
  glm::vec3 pointing() const { return arrow->transform().forward(); }
  ArrowController* arrow = nullptr;
};

TEST_F(ArrowControllerTest, FirstFrameLogsTheDistanceOnceTruncated) {
  rt.frame(kFrame);
  EXPECT_EQ(logged(), (std::vector<std::string>{"Current Distance: 12", "Total Distance: 12"}));
  EXPECT_NEAR(arrow->_distance, 12.7f, 1e-4f);
  EXPECT_EQ(arrow->distancetraveled, 12);
  EXPECT_EQ(arrow->totaldistance, 12);
  EXPECT_TRUE(arrow->distancecheck);
  EXPECT_LT(glm::distance(pointing(), glm::vec3(0, 0, 1)), 1e-4f);
  EXPECT_EQ(rt.screen().sleepTimeout, Screen::kNeverSleep);

  // 12.7 - 2.7 leaves 10 m to First.
  at("Hero").transform().setPosition({0, 0, 2.7f});
  rt.runFrames(10, kFrame);
  EXPECT_NEAR(arrow->_distance, 10.0f, 1e-4f) << "measured every frame";
  EXPECT_EQ(logged().size(), 2u) << "but never logged again";
}

TEST_F(ArrowControllerTest, FollowsTheActiveCheckpointAndKeepsStillWithNone) {
  rt.frame(kFrame);
  at("First").setActive(false);
  at("Second").setActive(true);
  rt.frame(kFrame);
  EXPECT_LT(glm::distance(pointing(), glm::vec3(-1, 0, 0)), 1e-4f) << "the new checkpoint from the next frame";
  EXPECT_NEAR(arrow->_distance, 10.0f, 1e-4f);

  at("Second").setActive(false);
  // The hero is moved far off, so an arrow that still aimed or measured would change both values
  // checked below.
  at("Hero").transform().setPosition({50, 0, 50});
  rt.runFrames(3, kFrame);
  EXPECT_LT(glm::distance(pointing(), glm::vec3(-1, 0, 0)), 1e-4f) << "no checkpoint: it keeps its rotation";
  EXPECT_NEAR(arrow->_distance, 10.0f, 1e-4f) << "and the last distance";
}

TEST_F(ArrowControllerTest, NoHeroYetInTheFirstFrameLogsZero) {
  at("Hero").setActive(false);
  rt.frame(kFrame);
  EXPECT_EQ(logged(), (std::vector<std::string>{"Current Distance: 0", "Total Distance: 0"}));
  at("Hero").setActive(true);
  rt.frame(kFrame);
  EXPECT_NEAR(arrow->_distance, 12.7f, 1e-4f);
  // The one pair of log lines was spent on the frame without a hero, so finding him later updates
  // _distance but adds no line.
  EXPECT_EQ(logged().size(), 2u);
}

TEST_F(ArrowControllerTest, InstanceIsTakenOnlyWhenEmptyOrGone) {
  add("OtherArrow").addComponent<ArrowController>();
  rt.frame(kFrame);
  EXPECT_EQ(ArrowController::instance.get(), arrow->refAs<ArrowController>()) << "the first to start keeps it";
  rt.scene().destroy(at("Arrow"));
  rt.frame(kFrame);
  EXPECT_FALSE(ArrowController::instance.get());
  // The static went empty with its object, so the next controller to start can take it.
  auto& third = add("ThirdArrow").addComponent<ArrowController>();
  rt.frame(kFrame);
  EXPECT_EQ(ArrowController::instance.get(), third.refAs<ArrowController>());
}

// The drawn arrow is the controller's object: it must tilt up and down to a checkpoint, not
// only turn round.
TEST_F(ArrowControllerTest, PointsInAllThreeAxes) {
  // The offset is 10 long, so the expected direction is (0, 0.8, 0.6). The second case, 5 long,
  // gives (-0.6, -0.8, 0) and covers pointing down.
  at("First").transform().setPosition({0, 8, 6});
  rt.frame(kFrame);
  EXPECT_LT(glm::distance(pointing(), glm::normalize(glm::vec3(0, 8, 6))), 1e-4f);
  at("First").transform().setPosition({-3, -4, 0});
  rt.frame(kFrame);
  EXPECT_LT(glm::distance(pointing(), glm::vec3(-0.6f, -0.8f, 0)), 1e-4f);
}

TEST_F(ArrowControllerTest, ACheckpointUnderABeatenEnemyNoLongerGuides) {
  at("First").setActive(false);
  auto& goon = add("Goon");
  goon.transform().setPosition({8, 0, 0});
  auto& health = goon.addComponent<Health>();
  goon.addComponent<GoalMarker>().kind = "beat";
  // The checkpoint stays at its parent's place, 8 m along x from the hero, which is why the arrow
  // must point along +x.
  auto& cp = goon.createChild("Checkpoint");
  cp.setTag("Arrow");
  at("Second").setActive(true);  // made before the goon, so first in scene order
  rt.frame(kFrame);
  EXPECT_EQ(arrow->GetActiveCheckPoint(), &at("Second").transform()) << "the first in scene order";
  at("Second").setActive(false);
  rt.frame(kFrame);
  EXPECT_EQ(arrow->GetActiveCheckPoint(), &cp.transform());
  EXPECT_LT(glm::distance(pointing(), glm::vec3(1, 0, 0)), 1e-4f);
  // No frame runs after this blow: the lookup itself has to notice the lost health, as the
  // checkpoint is still active.
  health.takeDamage(health.maxHealth);
  EXPECT_EQ(arrow->GetActiveCheckPoint(), nullptr) << "beaten, though still active";
  at("Second").setActive(true);
  EXPECT_EQ(arrow->GetActiveCheckPoint(), &at("Second").transform());
}

}  // namespace
}  // namespace sky
