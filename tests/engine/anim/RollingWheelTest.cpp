#include "engine/anim/RollingWheel.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"

namespace sky {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kFrame = 0.02;

// A car facing `yaw` degrees with one wheel of radius 0.5 (a circumference of pi) beside it.
struct Car {
  Runtime rt;
  SceneObject& car;
  SceneObject& wheel;
  RollingWheel& rolling;

  explicit Car(float yaw = 0.0f) : car(placed(rt, yaw)), wheel(car.createChild("Wheel")), rolling(roller(wheel)) {
    rt.frame(kFrame);
  }
  static SceneObject& placed(Runtime& rt, float yaw) {
    rt.log().setEcho(false);
    auto& car = rt.scene().createObject("Car");
    car.transform().setRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    return car;
  }
  // Placed on the car before it wakes, as content places it.
  static RollingWheel& roller(SceneObject& wheel) {
    wheel.transform().setLocalPosition({0.9f, 0.35f, 1.3f});
    auto& r = wheel.addComponent<RollingWheel>();
    r.radius = 0.5f;
    return r;
  }
  // Moves the car along its own axes in `steps` frames.
  void drive(glm::vec3 along, int steps) {
    for (int i = 0; i < steps; ++i) {
      car.transform().translate(along / static_cast<float>(steps), Space::Self);
      rt.frame(kFrame);
    }
  }
  // The wheel's up in the car's axes: it rolls forward from (0, 1, 0) towards +Z.
  glm::vec3 up() const { return glm::inverse(car.transform().rotation()) * wheel.transform().up(); }
};

TEST(RollingWheelTest, TurnsOnceForEachCircumferenceForwardAndBackAgainInReverse) {
  for (float yaw : {0.0f, 90.0f, -135.0f}) {
    SCOPED_TRACE(yaw);
    Car c(yaw);
    const float circumference = static_cast<float>(kPi);
    c.drive({0, 0, circumference / 4}, 5);
    EXPECT_NEAR(c.rolling.turned(), kPi / 2, 1e-4);
    EXPECT_NEAR(glm::distance(c.up(), glm::vec3(0, 0, 1)), 0.0f, 1e-4f);  // a quarter: top now ahead
    c.drive({0, 0, circumference * 3 / 4}, 15);
    EXPECT_NEAR(c.rolling.turned(), 2 * kPi, 1e-4);
    EXPECT_NEAR(glm::distance(c.up(), glm::vec3(0, 1, 0)), 0.0f, 1e-4f);
    c.drive({0, 0, -circumference * 1.5f}, 30);
    EXPECT_NEAR(c.rolling.turned(), -kPi, 1e-4);
    EXPECT_NEAR(glm::distance(c.up(), glm::vec3(0, -1, 0)), 0.0f, 1e-4f);
    // About its own axle only: the wheel's right stays the car's right.
    EXPECT_NEAR(glm::distance(glm::inverse(c.car.transform().rotation()) * c.wheel.transform().right(), glm::vec3(1, 0, 0)),
                0.0f, 1e-4f);
  }
}

TEST(RollingWheelTest, ParkedLiftedOrSlidingSidewaysTheWheelStays) {
  Car c;
  c.rt.runFrames(50, kFrame);
  c.drive({3, 0, 0}, 10);  // pushed sideways: it slides, it does not roll
  c.drive({0, 2, 0}, 10);  // lifted
  EXPECT_EQ(c.rolling.turned(), 0.0);
  EXPECT_NEAR(glm::distance(c.up(), glm::vec3(0, 1, 0)), 0.0f, 1e-6f);

  // Hidden, moved far, shown again: it turns from where it is shown, not across the jump.
  c.wheel.setActive(false);
  c.car.transform().translate({0, 0, 40});
  c.rt.frame(kFrame);
  c.wheel.setActive(true);
  c.rt.frame(kFrame);
  EXPECT_EQ(c.rolling.turned(), 0.0);
}

}  // namespace
}  // namespace sky
