/*
 * Runs the fly component on a hero beside a bolt with a rigid body, in both states of the static
 * Game_Play::CurrentForce. While it is set, each frame pushes the bolt; while it is clear, the
 * bolt is put at the origin.
 */
#include "hero/fly.h"

#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "hero/Game_Play.h"
#include "tests/support/TriggerRig.h"

namespace sky {
namespace {

TEST(fly, HeldAttackPushesTheBoltEveryFrameAndReleaseParksItAtTheOrigin) {
  resetClassWideState();
  test::TriggerRig rig;
  auto& bolt = rig.add("ElectricBolt");
  bolt.transform().setPosition({4, 1, 2});
  auto& body = bolt.addComponent<RigidBody>();
  body.mass = 2.0f;
  rig.add("Hero").addComponent<fly>().Partical = bolt.ref();
  rig.rt.frame(rig.kFrame);
  EXPECT_EQ(bolt.transform().position(), glm::vec3(0, 0, 0)) << "not held: parked";

  // Away from the origin again, so a bolt still here ten frames later proves that holding does not
  // park it.
  bolt.transform().setPosition({4, 1, 2});
  Game_Play::CurrentForce = true;
  rig.rt.runFrames(10, rig.kFrame);
  // No physics world here: each impulse of 100 changes the velocity at once, by 100 / mass.
  EXPECT_EQ(body.velocity, glm::vec3(0, 0, 500));
  EXPECT_EQ(bolt.transform().position(), glm::vec3(4, 1, 2));

  Game_Play::CurrentForce = false;
  rig.rt.frame(rig.kFrame);
  EXPECT_EQ(bolt.transform().position(), glm::vec3(0, 0, 0));
}

}  // namespace
}  // namespace sky
