/*
 * Checks which camera Camera::drawn picks from a scene's live, enabled cameras. The fixture
 * registers a builder, loads its scene and keeps pointers to the cameras of A, B and C, which the
 * tests then switch, raise or nest.
 */
#include "engine/scene/Camera.h"

#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace sky::test {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    rt.log().setEcho(false);
    rt.scenes().addBuilder("Cams", [](Scene& s) {
      for (const char* name : {"A", "B", "C"}) s.createObject(name).addComponent<Camera>();
    });
    rt.loadNow("Cams");
    // The index gives the path, 1 becoming "/B", so cam[] follows scene order.
    for (int i = 0; i < 3; ++i) cam[i] = rt.scene().findPath(std::string("/") + char('A' + i))->getComponent<Camera>();
  }
  Runtime rt;
  Camera* cam[3] = {};
};

TEST_F(CameraTest, TheDrawnCameraIsTheHighestDepthThenTheLastInSceneOrder) {
  EXPECT_EQ(Camera::drawn(rt.scene()), cam[2]) << "equal depths: the last in scene order";
  cam[0]->depth = 5;
  EXPECT_EQ(Camera::drawn(rt.scene()), cam[0]);
  cam[0]->setEnabled(false);
  EXPECT_EQ(Camera::drawn(rt.scene()), cam[2]);
  // This switches off the object, not the camera, and has to rule the camera out just the same.
  cam[2]->object().setActive(false);
  EXPECT_EQ(Camera::drawn(rt.scene()), cam[1]);
  cam[1]->setEnabled(false);
  EXPECT_EQ(Camera::drawn(rt.scene()), nullptr);
}

// Enabled cameras keep no order of their own: the choice among equals still follows the scene,
// however they were enabled or nested.
TEST_F(CameraTest, EqualDepthsFollowSceneOrderWhateverOrderTheyWereEnabledIn) {
  // C comes back before A, so a list kept in order of enabling would end with A and pick it.
  cam[2]->setEnabled(false);
  cam[0]->setEnabled(false);
  cam[2]->setEnabled(true);
  cam[0]->setEnabled(true);
  EXPECT_EQ(Camera::drawn(rt.scene()), cam[2]);
  auto& nested = rt.scene().findPath("/A")->createChild("Under").addComponent<Camera>();
  cam[2]->setEnabled(false);
  EXPECT_EQ(Camera::drawn(rt.scene()), cam[1]) << "B follows A and what is under A";
  cam[1]->setEnabled(false);
  EXPECT_EQ(Camera::drawn(rt.scene()), &nested) << "a child follows its parent";
  nested.depth = -1;
  EXPECT_EQ(Camera::drawn(rt.scene()), cam[0]);

  // This scene is built directly and never loaded. Its depth of 9 would win if cameras of
  // different scenes were mixed.
  Scene other(rt, "Other");
  other.createObject("Elsewhere").addComponent<Camera>().depth = 9;
  EXPECT_EQ(Camera::drawn(other), nullptr) << "a scene not live has no drawn camera";
  EXPECT_EQ(Camera::drawn(rt.scene()), cam[0]);
}

}  // namespace
}  // namespace sky::test
