// Every level's cut-scene in the shipped gameplay scene: both shots move, each over the time its
// camera is held, and neither camera passes through a solid of the city on its way.
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "engine/core/ClassWide.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/StoredSettings.h"
#include "engine/scene/Camera.h"
#include "game/LevelBench.h"
#include "mission/ShotMove.h"

namespace sky {
namespace {

class CutSceneShotsTest : public ::testing::TestWithParam<int> {};

TEST_P(CutSceneShotsTest, BothShotsMoveForTheirHoldAndStayClearOfTheCity) {
  resetClassWideState();
  Runtime rt;
  setUpBenchGame(rt);
  rt.store().setInt("Levels", GetParam());
  ASSERT_TRUE(rt.loadNow("Gameplay").loaded());
  const std::string cut = "/LevelManager/CutScene" + std::to_string(GetParam());

  struct Shot {
    const char* camera;
    float hold;
  };
  for (const Shot& shot : {Shot{"/FirstCam", 15}, Shot{"/ScendCam", 3}}) {
    SceneObject* cam = rt.scene().findPath(cut + shot.camera);
    ASSERT_NE(cam, nullptr);
    auto* move = cam->getComponent<ShotMove>();
    ASSERT_NE(move, nullptr) << shot.camera;
    EXPECT_FLOAT_EQ(move->duration, shot.hold) << shot.camera;
    EXPECT_GT(glm::length(move->travel) + glm::length(move->turn), 1.0f) << shot.camera << " stays still";
  }

  // Through the whole cut-scene, a second at a time.
  for (int second = 0; second < 18; ++second) {
    rt.runFrames(60);
    Camera* drawn = Camera::drawn(rt.scene());
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->object().path().rfind(cut, 0), 0u) << "at " << second << " s";
    for (Collider* c : rt.physics()->overlapSphere(drawn->transform().position(), 1.0f))
      EXPECT_TRUE(c->isTrigger) << drawn->object().path() << " is inside " << c->object().path() << " at "
                                << second + 1 << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, CutSceneShotsTest, ::testing::Range(1, 11),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

}  // namespace
}  // namespace sky
