// Every level's cut-scene in the shipped gameplay scene: both shots move, each over the time its
// camera is held, neither camera passes through a solid of the city on its way, and both keep
// the cut-scene's stage in view. The stage only looks: nothing on it can touch play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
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

// What a stage may carry: looks, vehicles' models (their wheels only turn as they roll),
// a boat riding the swell, effects, and movers for the people who walk or run.
void expectOnlyLooks(const SceneObject& o) {
  static const std::set<std::string> allowed{"Look", "PaintedModel", "RollingWheel", "Bobbing", "Effect", "PathMover"};
  EXPECT_EQ(o.tag(), "Untagged") << o.path();
  for (const auto& c : o.components())
    EXPECT_TRUE(allowed.count(c->type().name())) << o.path() << " carries a " << c->type().name();
  for (const auto& child : o.children()) expectOnlyLooks(*child);
}

// How far off the camera's line of sight the nearest of what the stage shows lies, in degrees: its
// own figures, vehicles and effects, where they are now (some of them move).
float degreesToStage(const SceneObject& stage, const Camera& camera) {
  float nearest = 180.0f;
  for (const auto& child : stage.children())
    if (!child->components().empty()) {
      const glm::vec3 to = glm::normalize(child->transform().position() - camera.transform().position());
      nearest = std::min(nearest, glm::degrees(std::acos(glm::dot(to, camera.transform().forward()))));
    }
  return nearest;
}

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

  SceneObject* stage = rt.scene().findPath(cut + "/Stage");
  ASSERT_NE(stage, nullptr);
  expectOnlyLooks(*stage);

  // Through the whole cut-scene, a second at a time.
  for (int second = 0; second < 18; ++second) {
    rt.runFrames(60);
    Camera* drawn = Camera::drawn(rt.scene());
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->object().path().rfind(cut, 0), 0u) << "at " << second << " s";
    // Some of the stage stays inside the picture's height (a close-up may show one part of it).
    EXPECT_LT(degreesToStage(*stage, *drawn), drawn->fieldOfView * 0.5f)
        << drawn->object().path() << " loses its stage at " << second + 1 << " s";
    for (Collider* c : rt.physics()->overlapSphere(drawn->transform().position(), 1.0f))
      EXPECT_TRUE(c->isTrigger) << drawn->object().path() << " is inside " << c->object().path() << " at "
                                << second + 1 << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, CutSceneShotsTest, ::testing::Range(1, 11),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

}  // namespace
}  // namespace sky
