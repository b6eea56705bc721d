/*
 * Checks an orbit camera by its geometry: distance from the look point, yaw, pitch and position
 * after one or more frames. The first tests use a bare scene and feed the camera through axes,
 * drags and a lock-on target. The later ones place boxes in a physics scene, where the camera has
 * to shorten its reach or look down more steeply to stay out of solids. The player's own pitch and
 * the pitch in use are separate values there, and the tests compare the two.
 */
#include "packages/locomotion/OrbitCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/VirtualAxes.h"
#include "engine/scene/Camera.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace sky {
namespace {

using test::PhysicsScene;

// A hero away from the origin and a level camera on him, with no solids around, so the full
// distance is available. The hero's offset place would expose a camera that orbits the origin
// instead.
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

// A camera on a hero box standing at the origin (look point at y = 2.5), for the wall cases.
OrbitCamera& camOn(PhysicsScene& s, SceneObject& hero, float pitch, float distance) {
  // The fields are filled in after creation but before the caller's first frame, so that frame
  // already works with them.
  auto& cam = s.rt.scene().createObject("Cam").addComponent<OrbitCamera>();
  cam.target = hero.ref();
  cam.pitch = pitch;
  cam.distance = distance;
  cam.targetOffset = {0, 1.5f, 0};
  return cam;
}

TEST(OrbitCameraTest, FollowsBehindAtItsDistanceLookingAtTheOffsetPoint) {
  Orbit o;
  // At yaw 0 and pitch 0 the camera looks along +Z, so it belongs straight behind the look point
  // on -Z.
  EXPECT_LT(glm::distance(o.camPos(), o.focus() - glm::vec3(0, 0, o.cam->distance)), 1e-4f);
  EXPECT_GT(glm::dot(o.cam->transform().forward(), glm::vec3(0, 0, 1)), 0.999f);

  o.rt.axes().set("CameraX", 1.0f);  // the look pad turns it at turnSpeed
  // 50 frames of 0.02 s make one second, so the yaw gained is close to turnSpeed itself.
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
  // The way from (10, 0, 5) to (20, 0, 5) is pure +X, which is yaw 90; the right-hand side is then
  // -Z.
  EXPECT_NEAR(o.cam->yaw, 90.0f, 1e-3f);
  EXPECT_LT(glm::distance(o.cam->groundForward(), glm::vec3(1, 0, 0)), 1e-4f);
  EXPECT_LT(glm::distance(o.cam->groundRight(), glm::vec3(0, 0, -1)), 1e-4f);

  o.cam->clearLockOn();
  // Turned away by hand: a lock still in force would bring the yaw back to 90 in the next frame.
  o.cam->yaw = 0.0f;
  o.rt.frame(0.02);
  EXPECT_NEAR(o.cam->yaw, 0.0f, 1e-3f);
}


TEST(OrbitCameraTest, ADragTurnsItByTheWayTheFingerWentAndPitchStaysInItsLimits) {
  Orbit o;
  o.rt.axes().addDrag("CameraX", 0.25f);  // a quarter of the screen's height to the right
  o.rt.frame(0.02);
  EXPECT_NEAR(o.cam->yaw, 0.25f * o.cam->dragTurn, 1e-3f);
  o.rt.frame(0.02);
  EXPECT_NEAR(o.cam->yaw, 0.25f * o.cam->dragTurn, 1e-3f) << "read once";

  // Dragging down raises the pitch by 180 degrees per screen height: -0.1 gives 18. Drags of -5
  // and 5 would give 900 and -900, and are held at the limits 75 and -10.
  const struct {
    float up;  // screen heights dragged up
    float pitch;
  } cases[] = {{-0.1f, 18.0f}, {-5.0f, 75.0f}, {5.0f, -10.0f}};
  for (const auto& c : cases) {
    o.cam->pitch = 0.0f;
    o.rt.axes().addDrag("CameraY", c.up);
    o.rt.frame(0.02);
    EXPECT_NEAR(o.cam->pitch, c.pitch, 1e-3f) << "dragged up " << c.up;
  }
  o.cam->yaw = 350.0f;
  o.rt.axes().addDrag("CameraX", 0.1f);
  o.rt.frame(0.02);
  // 350 plus 0.1 x 180 is 368, which wraps to 8 where the pitch would have been held at a limit.
  EXPECT_NEAR(o.cam->yaw, 8.0f, 1e-3f) << "yaw turns freely round";
}

TEST(OrbitCameraTest, OnlyTheDrawnViewTurnsAndNothingTurnsWhilePaused) {
  Orbit o;
  o.cam->object().addComponent<Camera>();
  auto& cut = o.rt.scene().createObject("CutSceneShot");
  cut.addComponent<Camera>().depth = 5;  // a cut-scene's camera drawn over the player's
  o.rt.axes().set("CameraX", 1.0f);
  o.rt.axes().addDrag("CameraX", 0.5f);
  o.rt.frame(0.02);
  EXPECT_EQ(o.cam->yaw, 0.0f);
  cut.setActive(false);
  o.rt.time().setTimeScale(0.0f);
  o.rt.axes().addDrag("CameraX", 0.5f);
  o.rt.frame(0.02);
  EXPECT_EQ(o.cam->yaw, 0.0f) << "paused";
  o.rt.time().setTimeScale(1.0f);
  o.rt.frame(0.02);
  // One frame of the held axis and nothing more: the two drags made during the cut-scene and the
  // pause were dropped, not saved up for later.
  EXPECT_NEAR(o.cam->yaw, o.cam->turnSpeed * 0.02f, 1e-3f) << "the player's view again";
}

TEST(OrbitCameraTest, ASphereCastPullsItInFrontOfAWallAndItEasesBackOut) {
  PhysicsScene s;
  auto& hero = s.box("Hero", {0, 1, 0}, {0.8f, 2, 0.8f});  // its own solid never blocks its camera
  auto& wall = s.box("Wall", {0, 2, -3}, {10, 4, 0.4f});   // behind the hero: its face at z = -2.8
  auto& cam = camOn(s, hero, 0.0f, 6.0f);
  auto& rig = cam.object();
  cam.closePitch = 0.0f;  // the cast alone: no rise
  s.rt.frame(0.02);
  const glm::vec3 focus(0, 2.5f, 0);
  // The cast sphere's centre stops its own radius short of the wall's face, which lies 2.8 behind
  // the look point.
  const float inFront = 2.8f - cam.castRadius;
  EXPECT_NEAR(glm::distance(rig.transform().position(), focus), inFront, 0.05f) << "in front of the wall";
  EXPECT_GT(rig.transform().position().z, -2.8f + cam.castRadius - 0.05f) << "not in it";

  wall.setActive(false);
  s.rt.frame(0.02);
  // One frame after the wall has gone the reach lies between the blocked distance and 5, so the
  // way out is gradual, whereas the way in at the end of the test takes a single frame.
  const float next = cam.reach();
  EXPECT_GT(next, inFront);
  EXPECT_LT(next, cam.distance - 1.0f) << "eases out, not at once";
  s.rt.runFrames(150, 0.02);
  EXPECT_NEAR(cam.reach(), cam.distance, 0.01f);

  wall.setActive(true);
  s.rt.frame(0.02);
  EXPECT_NEAR(cam.reach(), inFront, 0.05f) << "back in front at once";
}

TEST(OrbitCameraTest, PulledInItLooksDownMoreSteeplyAndLevelsOutAsItEasesBack) {
  PhysicsScene s;
  auto& hero = s.box("Hero", {0, 1, 0}, {0.8f, 2, 0.8f});
  auto& wall = s.box("Wall", {0, 2, -2}, {10, 12, 0.4f});  // tall, close behind: its face at z = -1.8
  auto& cam = camOn(s, hero, 10.0f, 7.5f);
  auto& rig = cam.object();
  s.rt.frame(0.02);
  const glm::vec3 focus(0, 2.5f, 0);
  // Worked out from the camera's actual place, independently of viewPitch(), so the reported angle
  // and the position have to agree.
  const auto downward = [&] {  // degrees the view looks down at the look point
    const glm::vec3 to = glm::normalize(focus - rig.transform().position());
    return glm::degrees(std::asin(-to.y));
  };
  EXPECT_GT(cam.viewPitch(), 50.0f);
  EXPECT_NEAR(downward(), cam.viewPitch(), 0.5f);
  EXPECT_GT(rig.transform().position().y, focus.y + 1.5f) << "above the hero's head, not at his back";
  EXPECT_GT(cam.reach(), 2.0f) << "risen along the wall, further out than the level way's 1.5 m";
  EXPECT_GT(rig.transform().position().z, -1.8f + cam.castRadius - 0.05f) << "not in the wall";
  // The rise changes the view's pitch alone; if it overwrote this field, the camera would have
  // nothing to level out to.
  EXPECT_EQ(cam.pitch, 10.0f) << "the player's own pitch is kept";

  wall.setActive(false);
  s.rt.frame(0.02);
  EXPECT_GT(cam.viewPitch(), cam.pitch + 1.0f) << "levels out as it eases back, not at once";
  // Three seconds, enough for the easing to finish within the tolerances below.
  s.rt.runFrames(150, 0.02);
  EXPECT_NEAR(cam.viewPitch(), cam.pitch, 0.1f);
  EXPECT_NEAR(downward(), cam.pitch, 0.5f);

  wall.transform().setPosition({0, 2, -5});  // pulls it in, but not closer than riseFrom
  wall.setActive(true);
  s.rt.frame(0.02);
  EXPECT_LT(cam.reach(), 5.0f);
  EXPECT_NEAR(cam.viewPitch(), cam.pitch, 0.1f) << "a camera still far out does not rise";
}

TEST(OrbitCameraTest, OverALowWallItRisesToItsFullDistanceLookingDown) {
  PhysicsScene s;
  auto& hero = s.box("Hero", {0, 1, 0}, {0.8f, 2, 0.8f});
  // The top is at 2.8 and the near face at z = -1.3. From the look point at 2.5, a 15 degree line
  // passes there at about 2.85, too low for the cast sphere, while a 50 degree line passes at
  // about 4.05 and clears the wall.
  s.box("Wall", {0, 1.4f, -1.5f}, {10, 2.8f, 0.4f});  // just behind him, a little over his head
  auto& cam = camOn(s, hero, 15.0f, 7.5f);
  auto& rig = cam.object();
  s.rt.frame(0.02);
  EXPECT_GT(cam.viewPitch(), 50.0f);
  EXPECT_NEAR(cam.reach(), cam.distance, 1e-3f);
  EXPECT_LT(rig.transform().position().z, -2.0f) << "beyond the wall, above it";
}

TEST(OrbitCameraTest, TheSteeperWayOutIsCastTooSoAnOverhangStillKeepsItOut) {
  PhysicsScene s;
  auto& hero = s.box("Hero", {0, 1, 0}, {0.8f, 2, 0.8f});
  s.box("Wall", {0, 2, -2}, {10, 4, 0.4f});       // behind: its face at z = -1.8
  s.box("Overhang", {0, 3.8f, -1}, {10, 0.4f, 4});  // a low roof over him, its underside at y = 3.6
  auto& cam = camOn(s, hero, 0.0f, 7.5f);
  auto& rig = cam.object();
  s.rt.frame(0.02);
  EXPECT_GT(cam.viewPitch(), 30.0f);
  // Height shows that the roof counts: at 30 degrees and the full 7.5 the camera would be at 2.5 +
  // 3.75 = 6.25, far above the underside at 3.6.
  EXPECT_LT(rig.transform().position().y, 3.6f - cam.castRadius + 0.05f) << "inside the roof";
  EXPECT_GT(rig.transform().position().z, -1.8f + cam.castRadius - 0.05f) << "inside the wall";
}

}  // namespace
}  // namespace sky
