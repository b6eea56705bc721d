/*
 * Checks that ShotMove eases a camera object from its start pose to that pose plus a travel and a
 * turn, and then holds it there. Shot builds the scene, runTo steps it in fixed frames, and
 * position, forward and up read the local pose back. One table covers the eased path and its ends;
 * the other tests cover a camera switched on late, a time scale of zero and an object without a
 * Camera.
 */
#include "mission/ShotMove.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Camera.h"

namespace sky {
namespace {

// runTo turns seconds into whole frames of this length, rounded, and adds one because the shot's
// first frame is at time zero. For 3 s that is 150 + 1 = 151 frames.
constexpr double kFrame = 0.02;

// A cut-scene camera under a moved parent, so the move is seen to be in the parent's axes.
struct Shot {
  // The parent stands at X 100, so the start pose is {1, 10, 2} locally but {101, 10, 2} in the
  // world, and a move that mixed up the two would show.
  Shot(glm::vec3 travel, glm::vec3 turn, float duration, bool cameraOn = true) {
    rt.log().setEcho(false);
    auto& cut = rt.scene().createObject("Cut");
    cut.transform().setPosition({100, 0, 0});
    auto& cam = cut.createChild("Cam");
    cam.setActive(false);  // so the fields are set before it wakes
    cam.transform().setLocalPosition({1, 10, 2});
    cam.transform().setLocalRotation(eulerDegrees({20, 90, 0}));
    // The scene inside rt owns both components, so these pointers are good only as long as this
    // Shot lives.
    camera = &cam.addComponent<Camera>();
    camera->setEnabled(cameraOn);
    move = &cam.addComponent<ShotMove>();
    move->travel = travel;
    move->turn = turn;
    move->duration = duration;
    cam.setActive(true);
  }
  // Runs until `s` seconds of the shot have passed (its first frame is its start).
  void runTo(double s) { rt.runFrames(static_cast<int>(s / kFrame + 0.5) + 1, kFrame); }
  glm::vec3 position() const { return move->transform().localPosition(); }
  glm::vec3 forward() const { return move->transform().localRotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return move->transform().localRotation() * glm::vec3(0, 1, 0); }

  Runtime rt;
  Camera* camera = nullptr;
  ShotMove* move = nullptr;
};

glm::vec3 forwardOf(glm::vec3 euler) { return eulerDegrees(euler) * glm::vec3(0, 0, 1); }

TEST(ShotMoveTest, TheCameraGoesFromItsStartPoseToItsEndPoseEasedAndHoldsThere) {
  const glm::vec3 start{1, 10, 2};
  struct Case {
    const char* what;
    glm::vec3 travel, turn;
    float duration;
    double at;
    float along;  // of the way from the start pose to the end pose
  };
  // The fractions fit the curve 3t^2 - 2t^3, where t is the share of the duration that has passed.
  // A fifth in gives 0.12 - 0.016 = 0.104, and three quarters in gives 1.6875 - 0.84375 = 0.84375.
  // A duration of 0 leaves the camera at its start instead of jumping it to the end.
  const Case cases[] = {
      {"dolly, as it begins", {0, -4, 12}, {0, 0, 0}, 15, 0, 0},
      {"dolly, a fifth of the time in: eased, short of a fifth", {0, -4, 12}, {0, 0, 0}, 15, 3, 0.104f},
      {"dolly, half the time in", {0, -4, 12}, {0, 0, 0}, 15, 7.5, 0.5f},
      {"dolly, as it ends", {0, -4, 12}, {0, 0, 0}, 15, 15, 1},
      {"dolly, long after", {0, -4, 12}, {0, 0, 0}, 15, 40, 1},
      {"pan and tilt, as it begins", {0, 0, 0}, {-10, 40, 0}, 3, 0, 0},
      {"pan and tilt, half the time in", {0, 0, 0}, {-10, 40, 0}, 3, 1.5, 0.5f},
      {"pan and tilt, as it ends", {0, 0, 0}, {-10, 40, 0}, 3, 3, 1},
      {"both, three quarters in", {6, 2, 0}, {5, -30, 0}, 8, 6, 0.84375f},
      {"no move: stays still", {0, 0, 0}, {0, 0, 0}, 15, 7.5, 0},
      {"no duration: stays still whatever it says", {0, -4, 12}, {-10, 40, 0}, 0, 7.5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new Shot for each case, because a shot's clock runs on from frame to frame and cannot be
    // set back here.
    Shot shot(c.travel, c.turn, c.duration);
    shot.runTo(c.at);
    // For the case three quarters in, {6, 2, 0} times 0.84375 is {5.0625, 1.6875, 0}, so the
    // camera should be at {6.0625, 11.6875, 2}.
    const glm::vec3 wantPosition = start + c.travel * c.along;
    EXPECT_LT(glm::distance(shot.position(), wantPosition), 1e-3f);
    // With no roll, turning by the Euler angles equals adding them to the start's.
    const glm::vec3 wantForward = forwardOf(glm::vec3(20, 90, 0) + c.turn * c.along);
    EXPECT_LT(glm::distance(shot.forward(), wantForward), 1e-3f);
    // Forward alone would not show a roll about the line of sight, so the height of the up vector
    // is compared as well.
    EXPECT_NEAR(shot.up().y, glm::dot(eulerDegrees(glm::vec3(20, 90, 0) + c.turn * c.along) * glm::vec3(0, 1, 0),
                                      glm::vec3(0, 1, 0)),
                1e-3f)
        << "the pan keeps the horizon level";
    EXPECT_LT(glm::distance(shot.move->transform().position(), wantPosition + glm::vec3(100, 0, 0)), 1e-3f)
        << "moved in the parent's axes";
  }
}

TEST(ShotMoveTest, TheShotWaitsForItsCameraAndBeginsWhenItIsSwitchedOn) {
  Shot second({0, 0, 10}, {0, 30, 0}, 3, /*cameraOn=*/false);
  // Five times the duration: if the clock ran while the camera was off, the shot would be over
  // before the cut.
  second.runTo(15);
  EXPECT_LT(glm::distance(second.position(), glm::vec3(1, 10, 2)), 1e-4f) << "still while its camera is off";

  second.camera->setEnabled(true);  // the cut
  // Half of the 3 s gives an eased fraction of 0.5, so Z goes from 2 to 2 + 10 * 0.5 = 7.
  second.runTo(1.5);
  EXPECT_LT(glm::distance(second.position(), glm::vec3(1, 10, 7)), 1e-3f) << "half-way 1.5 s after the cut";

  second.rt.time().setTimeScale(0);
  // Longer than the 1.5 s still to go, so a shot that ignored the time scale would have reached Z
  // 12.
  second.runTo(5);
  EXPECT_LT(glm::distance(second.position(), glm::vec3(1, 10, 7)), 1e-3f) << "game time: a paused shot holds";
}

TEST(ShotMoveTest, AShotMoveWithoutACameraIsAFaultNamingTheObject) {
  Runtime rt;
  rt.log().setEcho(false);
  auto& o = rt.scene().createObject("Lonely");
  // No frame is run afterwards: the fault is expected in the log as soon as the component is added
  // to an active object.
  o.addComponent<ShotMove>();
  bool named = false;
  for (const auto& line : rt.log().lines()) named = named || line.find("/Lonely has no Camera") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace sky
