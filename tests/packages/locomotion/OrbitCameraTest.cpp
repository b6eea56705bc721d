#include "packages/locomotion/OrbitCamera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/VirtualAxes.h"

namespace sky {
namespace {

struct Orbit {
  Orbit() {
    rt.log().setEcho(false);
    target = &rt.scene().createObject("Hero");
    target->transform().setPosition({10, 0, 5});
    auto rig = rt.scene().createDetached("Cam");
    cam = &rig->addComponent<OrbitCamera>();
    cam->target = target->ref();
    cam->pitch = 0.0f;
    cam->targetOffset = {0, 2, 0};  // as a scene file sets it, before it wakes
    rt.scene().attach(std::move(rig));
    rt.frame(0.02);
  }
  glm::vec3 focus() const { return target->transform().position() + cam->targetOffset; }
  glm::vec3 camPos() const { return cam->transform().position(); }

  Runtime rt;
  SceneObject* target = nullptr;
  OrbitCamera* cam = nullptr;
};

TEST(OrbitCameraTest, FollowsBehindAtItsDistanceLookingAtTheOffsetPoint) {
  Orbit o;
  EXPECT_LT(glm::distance(o.camPos(), o.focus() - glm::vec3(0, 0, o.cam->distance)), 1e-4f);
  EXPECT_GT(glm::dot(o.cam->transform().forward(), glm::vec3(0, 0, 1)), 0.999f);

  o.rt.axes().set("CameraX", 1.0f);  // the look pad turns it at turnSpeed
  o.rt.runFrames(50, 0.02);
  EXPECT_NEAR(o.cam->yaw, o.cam->turnSpeed, 3.0f) << "a second's turn";
  EXPECT_NEAR(glm::distance(o.camPos(), o.focus()), o.cam->distance, 1e-4f);

  o.cam->targetOffset = {0, 5, 0};
  o.cam->resetTargetOffsets();
  EXPECT_EQ(o.cam->targetOffset, glm::vec3(0, 2, 0)) << "back to the value the scene gave";
}

TEST(OrbitCameraTest, LockOnSwingsRoundBehindUntilCleared) {
  Orbit o;
  auto& enemy = o.rt.scene().createObject("Enemy");
  enemy.transform().setPosition({20, 0, 5});  // along +X from the hero
  o.cam->lockOnTarget = enemy.ref();
  o.rt.frame(0.02);
  EXPECT_NEAR(o.cam->yaw, 90.0f, 1e-3f);
  EXPECT_LT(glm::distance(o.cam->groundForward(), glm::vec3(1, 0, 0)), 1e-4f);
  EXPECT_LT(glm::distance(o.cam->groundRight(), glm::vec3(0, 0, -1)), 1e-4f);

  o.cam->clearLockOn();
  o.cam->yaw = 0.0f;
  o.rt.frame(0.02);
  EXPECT_NEAR(o.cam->yaw, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace sky
