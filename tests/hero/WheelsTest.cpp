// tyrerotate and rotatetyre: wheels turned by a fixed angle each frame.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "hero/rotatetyre.h"
#include "hero/tyrerotate.h"
#include "tests/support/TrafficRig.h"

namespace sky {
namespace {

// The angle between the wheel's up and the world's up, in degrees: how far it has turned.
float turned(const SceneObject& wheel) {
  return glm::degrees(std::acos(std::clamp(glm::dot(wheel.transform().up(), glm::vec3(0, 1, 0)), -1.0f, 1.0f)));
}

TEST(Wheels, TrafficWheelTurnsOnlyWhileItsCarDrives) {
  resetClassWideState();
  test::TrafficRig rig;
  auto& car = rig.car("Car");
  auto& wheel = rig.add("Wheel");
  wheel.addComponent<rotatetyre>().mycar = rig.ref("Car");
  rig.rt.frame(rig.kFrame);
  EXPECT_NEAR(turned(wheel), 10.0f, 0.01f);
  rig.rt.frame(rig.kFrame);
  EXPECT_NEAR(turned(wheel), 20.0f, 0.01f);

  rig.enter("Hero", "Car");
  ASSERT_FALSE(car.walk);
  const float stopped = turned(wheel);
  rig.seconds(1);
  EXPECT_NEAR(turned(wheel), stopped, 0.01f);

  rig.exit("Hero", "Car");  // from the frame in which walk is true again
  EXPECT_NEAR(turned(wheel), stopped + 10.0f, 0.01f);
}

TEST(Wheels, PlainWheelTurnsFiveDegreesEveryFrameEvenWhilePaused) {
  test::TriggerRig rig;
  auto& wheel = rig.add("Wheel");
  wheel.addComponent<tyrerotate>();
  rig.rt.runFrames(4, rig.kFrame);
  EXPECT_NEAR(turned(wheel), 20.0f, 0.01f);
  rig.rt.time().setTimeScale(0.0f);
  rig.rt.runFrames(2, rig.kFrame);
  EXPECT_NEAR(turned(wheel), 30.0f, 0.01f);
  // About its own x axis: its right stays put.
  EXPECT_NEAR(glm::distance(wheel.transform().right(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
}

TEST(Wheels, TrafficWheelWithoutItsCarsComponentIsReported) {
  test::TriggerRig rig;
  rig.add("Car");
  rig.add("Wheel").addComponent<rotatetyre>().mycar = rig.ref("Car");
  rig.rt.frame(rig.kFrame);
  EXPECT_EQ(rig.logged(), std::vector<std::string>{
                              "error: rotatetyre on /Level/Wheel, in update: mycar /Level/Car has no avoidtrafic"});
}

}  // namespace
}  // namespace sky
