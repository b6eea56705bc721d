#include "packages/paths/PathMover.h"

#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"

namespace sky {
namespace {

constexpr double kFrame = 0.02;

// A car on a square of side 10 on the ground, driving at 5 units a second: 0.1 a frame. The
// first frame starts the mover on the first waypoint and already moves it.
struct Track {
  explicit Track(bool closed, bool smooth = false) {
    rt.log().setEcho(false);
    const glm::vec3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    auto& path = rt.scene().createObject("Path");
    car = &rt.scene().createObject("Car");
    mover = &car->addComponent<PathMover>();
    mover->speed = 5.0f;
    mover->closed = closed;
    mover->smooth = smooth;
    for (const auto& c : corners) {
      auto& w = path.createChild("W" + std::to_string(mover->waypoints.size()));
      w.transform().setPosition(c);
      mover->waypoints.push_back(w.ref());
    }
  }
  void frames(int n) { rt.runFrames(n, kFrame); }
  glm::vec3 at() const { return car->transform().position(); }

  Runtime rt;
  SceneObject* car = nullptr;
  PathMover* mover = nullptr;
};

void expectNear(const glm::vec3& got, const glm::vec3& want, float tolerance = 1e-3f) {
  EXPECT_LT(glm::distance(got, want), tolerance) << "at (" << got.x << ", " << got.y << ", " << got.z << ")";
}

TEST(PathMover, StraightPathsClosedGoRoundOpenStopAtTheLastWaypoint) {
  struct Case {
    bool closed;
    int frames;  // a tenth of a unit each
    glm::vec3 where;
    bool finished;
  };
  const Case cases[] = {
      {true, 150, {10, 0, 5}, false},  // half-way up the second side
      {true, 350, {0, 0, 5}, false},   // on the closing side, back towards the start
      {true, 450, {5, 0, 0}, false},   // once round and on the first side again
      {false, 250, {5, 0, 10}, false},  // an open path has no closing side: 30 units long
      {false, 400, {0, 0, 10}, true},   // and ends at its last waypoint, where the car stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.closed ? "closed, " : "open, ") << c.frames << " frames");
    Track t(c.closed);
    t.frames(c.frames);
    expectNear(t.at(), c.where);
    EXPECT_EQ(t.mover->finished(), c.finished);
  }
}

TEST(PathMover, SmoothedPathPassesThroughEveryWaypointAtTheSameSpeed) {
  Track t(true, true);
  t.frames(1);
  // A curve through the corners is longer than the square but shorter than its corners' detour.
  const float length = t.mover->length();
  EXPECT_GT(length, 40.0f * 0.98f);
  EXPECT_LT(length, 40.0f * 1.3f);
  // Steady speed: each frame covers 0.1 of the curve, curved stretch or not.
  glm::vec3 last = t.at();
  for (int i = 0; i < 300; ++i) {
    t.frames(1);
    EXPECT_NEAR(glm::distance(t.at(), last), 0.1f, 0.01f) << "frame " << i;
    last = t.at();
  }
  // It goes through the corners: near (10, 0, 0) at some frame.
  Track u(true, true);
  float nearest = 1e9f;
  for (int i = 0; i < 200; ++i) {
    u.frames(1);
    nearest = std::min(nearest, glm::distance(u.at(), glm::vec3(10, 0, 0)));
  }
  EXPECT_LT(nearest, 0.1f);
}

TEST(PathMover, FacesTheWayItDrives) {
  Track t(true);
  t.frames(150);  // going up the second side: +Z
  expectNear(t.car->transform().forward(), {0, 0, 1});
}

TEST(PathMover, PauseForSecondsOrUntilResumedThenGoesOnFromThere) {
  Track t(true);
  t.frames(50);  // 5 units along
  expectNear(t.at(), {5, 0, 0});

  t.mover->pause(1.0f);
  t.frames(49);
  expectNear(t.at(), {5, 0, 0});
  EXPECT_TRUE(t.mover->paused());
  t.frames(2);  // 1 s of game time has passed: drives on from the same place
  EXPECT_FALSE(t.mover->paused());
  EXPECT_GT(t.at().x, 5.0f);
  EXPECT_LT(t.at().x, 5.25f);

  const glm::vec3 before = t.at();
  t.mover->pause(0.0f);  // 0: until resumed
  t.frames(500);
  expectNear(t.at(), before);
  t.mover->resume();
  t.frames(10);
  expectNear(t.at(), before + glm::vec3(1, 0, 0));
}

TEST(PathMover, SwitchedOffOrFrozenTimeStopsIt) {
  Track t(true);
  t.frames(50);
  t.mover->setEnabled(false);
  t.frames(100);
  expectNear(t.at(), {5, 0, 0});
  t.mover->setEnabled(true);
  t.frames(10);
  expectNear(t.at(), {6, 0, 0});

  // Game time: a paused-for-seconds mover waits out game time, not frames.
  t.mover->pause(0.5f);
  t.rt.time().setTimeScale(0.0f);
  t.frames(200);
  expectNear(t.at(), {6, 0, 0});
  t.rt.time().setTimeScale(1.0f);
  t.frames(24);
  expectNear(t.at(), {6, 0, 0});
  t.frames(12);
  EXPECT_GT(t.at().x, 6.0f);
}

TEST(PathMover, TooFewWaypointsStayPutWithAWarning) {
  Runtime rt;
  rt.log().setEcho(false);
  auto& car = rt.scene().createObject("Car");
  car.transform().setPosition({3, 0, 3});
  auto& w = rt.scene().createObject("Only");
  w.transform().setPosition({1, 0, 1});
  auto& mover = car.addComponent<PathMover>();
  mover.waypoints = {w.ref(), ObjectRef()};
  rt.runFrames(10, kFrame);
  expectNear(car.transform().position(), {1, 0, 1});
  EXPECT_TRUE(rt.log().contains("warning: PathMover on /Car: waypoint 1 is not set; left out"));
  EXPECT_TRUE(rt.log().contains("warning: PathMover on /Car: a path needs at least two waypoints; it stays where it is"));
}

}  // namespace
}  // namespace sky
