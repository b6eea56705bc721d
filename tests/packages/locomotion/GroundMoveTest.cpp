/*
 * Steers a hero on flat ground with the virtual "Horizontal" and "Vertical" axes, lets physics run
 * and checks where he ends up. The axes hold their values across frames, so one write keeps him
 * walking for the whole run. Jumps and other behaviours are checked through the behaviour
 * manager's codes, which decide whether ground movement may act.
 */
#include "packages/locomotion/GroundMove.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/input/VirtualAxes.h"
#include "tests/packages/locomotion/LocomotionRig.h"

namespace sky {
namespace {

using test::LocomotionRig;

TEST(GroundMoveTest, WalksOrRunsWhereTheStickPointsSeenFromTheCamera) {
  struct Case {
    float yaw;
    float horizontal;
    float vertical;
    glm::vec3 direction;
    bool runs;
  };
  // The stick is turned by the camera's yaw. At yaw 180 the camera looks along -Z, so pulling back
  // by 0.5 sends the hero along +Z, and the half push makes him walk.
  const Case cases[] = {
      {0, 0, 1, {0, 0, 1}, true},     {0, 0, 0.4f, {0, 0, 1}, false}, {90, 0, 1, {1, 0, 0}, true},
      {0, -1, 0, {-1, 0, 0}, true},   {180, 0, -0.5f, {0, 0, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " stick " << c.horizontal << "," << c.vertical);
    LocomotionRig r;
    r.camera->yaw = c.yaw;
    const glm::vec3 from = r.position();
    r.world.rt.axes().set("Horizontal", c.horizontal);
    r.world.rt.axes().set("Vertical", c.vertical);
    r.seconds(1);
    const glm::vec3 moved = r.position() - from;
    const float speed = c.runs ? r.ground->runSpeed : r.ground->walkSpeed;
    // Over one second the distance along the expected direction equals the speed; the next check
    // takes that part away, and the rest is drift to the side or in height.
    EXPECT_NEAR(glm::dot(moved, c.direction), speed, 0.3f);
    EXPECT_NEAR(glm::length(moved - c.direction * glm::dot(moved, c.direction)), 0.0f, 0.05f);
    EXPECT_NEAR(r.position().y, from.y, 0.05f) << "stays on the ground";
    EXPECT_GT(glm::dot(r.hero->transform().forward(), c.direction), 0.99f);
    EXPECT_EQ(r.ground->isRunning(), c.runs);
  }
}

TEST(GroundMoveTest, JumpsHoldingTheDefaultLockUntilItLands) {
  LocomotionRig r;
  const float floor = r.position().y;
  r.ground->Jump();
  r.seconds(0.2);
  EXPECT_GT(r.position().y, floor + 0.8f);
  // The jump holds the lock under the default behaviour's own code, and the zero below shows it
  // released on landing.
  EXPECT_EQ(r.manager->temporaryLock, r.manager->defaultBehaviour);
  r.ground->Jump();  // in the air: no second jump
  r.seconds(1.5);
  EXPECT_NEAR(r.position().y, floor, 0.05f);
  EXPECT_EQ(r.manager->temporaryLock, 0);
}

TEST(GroundMoveTest, StandsStillWhileAnotherBehaviourMovesOrOverrides) {
  for (bool overriding : {false, true}) {
    LocomotionRig r;
    if (overriding) r.manager->overrideWith(9);
    else r.manager->currentBehaviour = r.flight->behaviourCode;
    // Raised by 3 so that gravity would show as well: a hero left on the ground could not reveal a
    // fall.
    r.hero->transform().setPosition(r.position() + glm::vec3(0, 3, 0));
    const glm::vec3 from = r.position();
    r.world.rt.axes().set("Vertical", 1.0f);
    r.seconds(1);
    EXPECT_LT(glm::distance(r.position(), from), 1e-3f) << "no walking and no falling";
  }
}


TEST(GroundMoveTest, AWallStopsTheWalkAndTheRunAndTheHeroSlidesAlongIt) {
  for (const float stick : {0.4f, 1.0f}) {  // walking, running
    SCOPED_TRACE(testing::Message() << "stick " << stick);
    LocomotionRig r;
    r.world.box("Wall", {0, 2, 4}, {40, 4, 2});  // its face at z = 3
    r.world.rt.axes().set("Vertical", stick);
    // A sideways share of half the forward push makes him meet the wall at a slant, which gives
    // him something to slide with.
    r.world.rt.axes().set("Horizontal", stick * 0.5f);
    r.seconds(3);
    // The capsule's centre can come no nearer than its radius: 3.0 - 0.4 = 2.6. With the next
    // check he has to stop between 2.4 and 2.6.
    EXPECT_LT(r.position().z, 3.0f - r.capsule->radius + 1e-3f) << "in front of the wall";
    EXPECT_GT(r.position().z, 2.4f) << "walked right up to it";
    EXPECT_GT(r.position().x, 1.0f) << "slid along it";
    EXPECT_NEAR(r.position().y, 0.0f, 0.1f) << "did not climb it";
  }
}

}  // namespace
}  // namespace sky
