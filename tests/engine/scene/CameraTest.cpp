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
  cam[2]->object().setActive(false);
  EXPECT_EQ(Camera::drawn(rt.scene()), cam[1]);
  cam[1]->setEnabled(false);
  EXPECT_EQ(Camera::drawn(rt.scene()), nullptr);
}

}  // namespace
}  // namespace sky::test
