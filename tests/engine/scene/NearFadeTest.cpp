/*
 * Moves a camera along the z axis in front of a two-part object and checks the alpha of both parts
 * after a frame at each distance. The fading component sits on the parent, while the looks it
 * changes sit on the children.
 */
#include "engine/scene/NearFade.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Look.h"

namespace sky {
namespace {

// An arrow of two parts, one see-through of its own, and a camera brought ever closer.
TEST(NearFadeTest, ItsLooksFadeAsTheDrawnCameraComesNearAndComeBackAsItGoes) {
  Runtime rt;
  rt.log().setEcho(false);
  auto& arrow = rt.scene().createObject("Arrow");
  auto& shaft = arrow.createChild("Shaft").addComponent<Look>();
  auto& head = arrow.createChild("Head").addComponent<Look>();
  head.colour.a = 0.5f;
  arrow.addComponent<NearFade>();
  auto& eye = rt.scene().createObject("Eye");
  rt.frame(0.02);
  EXPECT_EQ(shaft.colour.a, 1.0f) << "no camera drawn: as content made it";

  eye.addComponent<Camera>();
  struct Case {
    float distance, shaft, head;
  };
  // The last column is the shaft's value times the head's own alpha: at 2.5, 0.575 * 0.5 = 0.2875.
  // Distances rise again after 1.0, so an alpha worked out from the already faded value would not
  // get back to 1.0 and 0.5.
  for (const Case& c : {Case{10.0f, 1.0f, 0.5f}, Case{1.0f, 0.15f, 0.075f}, Case{2.5f, 0.575f, 0.2875f},
                        Case{3.5f, 1.0f, 0.5f}}) {
    eye.transform().setPosition({0, 0, -c.distance});
    rt.frame(0.02);
    EXPECT_NEAR(shaft.colour.a, c.shaft, 1e-4f) << c.distance;
    EXPECT_NEAR(head.colour.a, c.head, 1e-4f) << c.distance;
  }
}

}  // namespace
}  // namespace sky
