/*
 * Follows rigid bodies through fixed steps of 0.02 s and compares them with values worked out by
 * hand. A test places its bodies, changes velocity, pose or flags through the components and the
 * transform, runs steps, then reads transform and velocity back. So both directions are covered:
 * what code writes must reach the simulation, and what the simulation computes must reach the
 * scene object. Contact calls are checked where landing matters, and the last test compares two
 * whole runs bit for bit.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace sky::test {
namespace {

// The expected velocity is the impulse divided by the mass, for example 8 / 4 = 2 along z.
struct ImpulseCase {
  const char* name;
  float mass;
  glm::vec3 impulse;
  glm::vec3 velocity;
};

class ImpulseTest : public ::testing::TestWithParam<ImpulseCase> {};

TEST_P(ImpulseTest, AnImpulseChangesTheVelocityByImpulseOverMassAndTheBodyKeepsIt) {
  PhysicsScene s;
  auto& ball = s.ball("Ball", {0, 0, 0}, 0.5f, GetParam().mass, false);
  // One step before the force, so the impulse meets a body that is already being simulated; at
  // rest and without gravity it stays at the origin.
  s.steps(1);
  auto& body = *ball.getComponent<RigidBody>();
  body.addForce(GetParam().impulse);
  s.steps(50);  // one second of game time
  const glm::vec3 v = GetParam().velocity;
  EXPECT_NEAR(body.velocity.x, v.x, 1e-4f);
  EXPECT_NEAR(body.velocity.y, v.y, 1e-4f);
  EXPECT_NEAR(body.velocity.z, v.z, 1e-4f);
  // After exactly one second the distance from the origin equals the velocity, so one vector
  // serves for both checks.
  const glm::vec3 p = ball.transform().position();
  EXPECT_NEAR(p.x, v.x, 1e-3f);
  EXPECT_NEAR(p.y, v.y, 1e-3f);
  EXPECT_NEAR(p.z, v.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Masses, ImpulseTest,
                         ::testing::Values(ImpulseCase{"Mass1AlongX", 1.0f, {2, 0, 0}, {2, 0, 0}},
                                           ImpulseCase{"Mass4AlongZ", 4.0f, {0, 0, 8}, {0, 0, 2}},
                                           ImpulseCase{"HalfMassSlanted", 0.5f, {1, -1, 0.5f}, {2, -2, 1}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(RigidBodyTest, GravityPullsOnlyBodiesThatUseItAndKinematicBodiesStayPut) {
  PhysicsScene s;
  auto& falling = s.ball("Falling", {0, 0, 0});
  auto& floating = s.ball("Floating", {5, 0, 0}, 0.5f, 1.0f, false);
  auto& held = s.ball("Held", {10, 0, 0});
  held.getComponent<RigidBody>()->isKinematic = true;
  // A kinematic body has to ignore this force as well as gravity, or it would leave its place
  // within the 50 steps.
  held.getComponent<RigidBody>()->addForce({0, 100, 0});
  s.steps(50);
  // Bullet integrates velocity first, then position: after n steps y = -g dt^2 n (n + 1) / 2.
  EXPECT_NEAR(falling.transform().position().y, -9.81f * 0.02f * 0.02f * 50 * 51 / 2, 1e-3f);
  // 50 steps of 0.02 s make one second, so the speed equals g, while the position formula gives a
  // fall of about 5.003.
  EXPECT_NEAR(falling.getComponent<RigidBody>()->velocity.y, -9.81f, 1e-3f);
  EXPECT_EQ(floating.transform().position(), glm::vec3(5, 0, 0));
  EXPECT_EQ(held.transform().position(), glm::vec3(10, 0, 0));
}

TEST(RigidBodyTest, ABodyLandingOnTheGroundIsToldOnceAndRests) {
  PhysicsScene s;
  s.recorded(s.box("Ground", {0, -0.5f, 0}, {10, 1, 10}));
  auto& ball = s.recorded(s.ball("Ball", {0, 2, 0}));
  s.steps(200);
  // The ball needs little more than half a second for its 1.5 units, so it rests for most of the
  // 200 steps. That rest must add no further hits. The ground was attached first and is told
  // first.
  EXPECT_EQ(s.calls(), (std::vector<std::string>{"Ground.hit:Ball", "Ball.hit:Ground"}));
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
}

TEST(RigidBodyTest, CodeMovesTeleportDynamicAndKinematicBodies) {
  PhysicsScene s;
  auto& hero = s.ball("Hero", {0, 0, 0});
  auto& lift = s.box("Lift", {5, 0, 0}, {1, 1, 1});
  lift.addComponent<RigidBody>().isKinematic = true;
  // Ten steps of free fall give the hero a speed of about -1.96, which the teleport must keep.
  s.steps(10);
  const float fallSpeed = hero.getComponent<RigidBody>()->velocity.y;
  ASSERT_LT(fallSpeed, 0.0f);

  hero.transform().setPosition(hero.transform().position() + glm::vec3(0, 7, 0));
  const glm::vec3 lifted = hero.transform().position();
  // Asked before the next step, so the query cannot rely on a step to bring the moved pose into
  // the world.
  auto found = s.rt.physics()->overlapSphere(lifted, 0.1f);
  ASSERT_EQ(found.size(), 1u) << "queries see the move at once";
  EXPECT_EQ(&found[0]->object(), &hero);
  s.steps(1);
  // Velocity is updated before position, so the step moves the body with the new speed: (-1.96 -
  // 0.196) * 0.02, about -0.043.
  EXPECT_NEAR(hero.transform().position().y, lifted.y + (fallSpeed - 9.81f * 0.02f) * 0.02f, 1e-4f)
      << "moved from where code put it, with the velocity it had";

  lift.transform().setPosition({5, 3, 0});
  s.steps(1);
  EXPECT_EQ(lift.transform().position(), glm::vec3(5, 3, 0));
  auto hit = s.rt.physics()->raycast({5, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit);
  // The lift's centre is at 3 and half its height is 0.5, so the ray meets its top at 3.5.
  EXPECT_NEAR(hit->point.y, 3.5f, 1e-4f);
}

TEST(RigidBodyTest, AKinematicBodyMovedByCodePushesADynamicOne) {
  PhysicsScene s;
  auto& paddle = s.box("Paddle", {-2, 0, 0}, {1, 1, 1});
  paddle.addComponent<RigidBody>().isKinematic = true;
  auto& ball = s.ball("Ball", {0, 0, 0}, 0.5f, 1.0f, false);
  for (int i = 0; i < 40; ++i) {
    // The paddle's face starts at -1.5 and the ball's near side is at -0.5, so they meet after
    // about 20 of the 40 steps.
    paddle.transform().translate({0.05f, 0, 0}, Space::World);  // 2.5 units a second
    s.steps(1);
  }
  // The ball has no gravity and no force of its own, so this speed can come only from the paddle's
  // motion.
  EXPECT_GT(ball.getComponent<RigidBody>()->velocity.x, 1.0f);
  // Touching centres are 0.5 + 0.5 = 1 apart; 0.9 allows for a little overlap.
  EXPECT_GT(ball.transform().position().x, paddle.transform().position().x + 0.9f);
}

TEST(RigidBodyTest, CollidersOfABodyOnChildObjectsMoveWithItAndAreToldApart) {
  PhysicsScene s;
  s.recorded(s.box("LeftGround", {-2, -0.5f, 0}, {2, 1, 2}));
  s.recorded(s.box("RightGround", {2, -0.5f, 0}, {2, 1, 2}));
  // The body sits on the parent, which has no collider itself, and the wheels on its children. The
  // tree is completed before attach, so body and wheels enter the world together.
  auto tree = s.rt.scene().createDetached("Cart");
  tree->transform().setPosition({0, 1, 0});
  tree->addComponent<RigidBody>();
  for (auto [name, x] : {std::pair{"LeftWheel", -2.0f}, std::pair{"RightWheel", 2.0f}}) {
    auto& wheel = tree->createChild(name);
    wheel.transform().setLocalPosition({x, 0, 0});
    wheel.addComponent<SphereCollider>().radius = 0.5f;
    s.recorded(wheel);
  }
  auto& cart = s.rt.scene().attach(std::move(tree));
  s.steps(100);
  // The wheels start with their lowest point at y = 0.5 and the grounds' tops are at 0, so the
  // cart comes down by half a unit.
  EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(cart.child("RightWheel")->transform().position().x, 2.0f, 0.02f);
  // The calls name the wheel that touched and not the cart, although one body carries both.
  EXPECT_EQ(s.calls(), (std::vector<std::string>{"LeftGround.hit:LeftWheel", "LeftWheel.hit:LeftGround",
                                                 "RightGround.hit:RightWheel", "RightWheel.hit:RightGround"}));
}

TEST(RigidBodyTest, ADisabledBodyLeavesItsCollidersStaticAndAnEnabledOneTakesThemBack) {
  PhysicsScene s;
  auto& ball = s.ball("Ball", {0, 0, 0});
  auto& body = *ball.getComponent<RigidBody>();
  s.steps(5);
  body.setEnabled(false);
  const glm::vec3 stopped = ball.transform().position();
  s.steps(20);
  EXPECT_EQ(ball.transform().position(), stopped);
  // The collider must stay in the world, where queries still find it, and only stop moving.
  EXPECT_EQ(s.rt.physics()->overlapSphere(stopped, 0.1f).size(), 1u);
  body.setEnabled(true);
  s.steps(5);
  // Being enabled again is enough to make it fall; nothing else touches the body.
  EXPECT_LT(ball.transform().position().y, stopped.y);
}

TEST(RigidBodyTest, TwoRunsOfOneSceneEndInBitwiseEqualPoses) {
  // The whole scene is made anew in each run, so the runs share no state that could make them
  // agree.
  auto run = [] {
    PhysicsScene s;
    s.box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    s.box("Ramp", {0, 1, 0}, {4, 0.2f, 4}).transform().setRotation(eulerDegrees({0, 0, 20}));
    std::vector<SceneObject*> bodies;
    for (int i = 0; i < 12; ++i) {
      // Staggered positions, so that the bodies tumble over the ramp and into each other. Body 5,
      // for example, starts at x = 2 * 0.7 - 0.7 = 0.7, y = 7 and z = 0.3.
      const glm::vec3 at(static_cast<float>(i % 3) * 0.7f - 0.7f, 3.0f + static_cast<float>(i) * 0.8f,
                         static_cast<float>(i % 4) * 0.3f);
      if (i % 2) {
        bodies.push_back(&s.ball("Ball" + std::to_string(i), at, 0.3f));
      } else {
        auto& crate = s.box("Crate" + std::to_string(i), at, {0.6f, 0.6f, 0.6f});
        crate.addComponent<RigidBody>().mass = 2.0f;
        bodies.push_back(&crate);
      }
    }
    s.steps(300);
    std::vector<float> poses;
    for (SceneObject* b : bodies) {
      const glm::vec3 p = b->transform().position();
      const glm::quat q = b->transform().rotation();
      // Seven floats a body, so index 1 is the height of body 0, which started at 3.
      poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return poses;
  };
  const auto first = run();
  const auto second = run();
  ASSERT_EQ(first.size(), second.size());
  // Compares bytes and not values, so even 0 against -0 would count as a difference.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  EXPECT_NE(first[1], 3.0f) << "the bodies did move";
}

}  // namespace
}  // namespace sky::test
