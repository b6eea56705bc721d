/*
 * Exercises switching between ground and flight through the rig's request flag, and the flying
 * itself through FlightMode's static inputs. A request is picked up in a frame, so a test sets the
 * flag, runs at least one frame and then compares the flight state with the behaviour manager, the
 * capsule and the camera. A request that cannot be served has to stay set, while one that is
 * served has to be cleared, even if the flight ends in that same frame.
 */
#include "packages/locomotion/FlightMode.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/input/VirtualAxes.h"
#include "tests/packages/locomotion/LocomotionRig.h"

namespace sky {
namespace {

using test::LocomotionRig;

TEST(FlightModeTest, OneRequestTogglesOnceInTheNextFrameAndASecondTogglesBack) {
  LocomotionRig r;
  // Kept from before the first toggle, as flight replaces the offset and landing has to bring this
  // value back.
  const glm::vec3 groundOffset = r.camera->targetOffset;
  // Fly, then stop flying pressed before the frame came: still one request.
  r.requestToggle();
  r.requestToggle();
  r.world.rt.frame(0.02);
  EXPECT_TRUE(r.flight->flying);
  EXPECT_FALSE(LocomotionRig::request) << "served and cleared";
  EXPECT_EQ(r.manager->currentBehaviour, r.flight->behaviourCode);
  EXPECT_EQ(r.capsule->direction, 2) << "laid along the flight";
  EXPECT_EQ(r.camera->targetOffset, r.flight->flightTargetOffset);
  r.seconds(1);
  EXPECT_TRUE(r.flight->flying) << "no request, no change";

  r.requestToggle();
  r.world.rt.frame(0.02);
  EXPECT_FALSE(r.flight->flying);
  EXPECT_FALSE(LocomotionRig::request);
  EXPECT_EQ(r.manager->currentBehaviour, r.manager->defaultBehaviour);
  EXPECT_EQ(r.capsule->direction, 1);
  EXPECT_EQ(r.camera->targetOffset, groundOffset);
}

TEST(FlightModeTest, ARequestWaitsWhileAnotherBehaviourLocksOrOverrides) {
  // One row is a state of the behaviour manager; a code of 0 means that nothing locks or
  // overrides.
  struct Case {
    const char* what;
    int lock;
    int overriding;
    bool servedAtOnce;
  };
  const Case cases[] = {
      {"free", 0, 0, true},
      {"locked by the default behaviour (a jump)", 1, 0, true},
      {"locked by another behaviour (a kick)", 3, 0, false},
      {"overridden", 0, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LocomotionRig r;
    r.manager->temporaryLock = c.lock;
    r.manager->overridingBehaviour = c.overriding;
    r.requestToggle();
    r.seconds(0.5);
    EXPECT_EQ(r.flight->flying, c.servedAtOnce);
    // The cast reads the plain value out of the class-wide wrapper so that it can be compared with
    // a bool.
    EXPECT_EQ(static_cast<bool>(LocomotionRig::request), !c.servedAtOnce) << "pending until served";
    if (c.lock == 1) {
      EXPECT_EQ(r.manager->temporaryLock, 0) << "the default behaviour's lock is taken back";
    }

    // Both calls run for all rows, also where codes 3 and 7 hold nothing; a flight that has
    // already begun must survive them.
    r.manager->unlock(3);
    r.manager->endOverride(7);
    r.world.rt.frame(0.02);
    EXPECT_TRUE(r.flight->flying) << "served on the first free frame";
    EXPECT_FALSE(LocomotionRig::request);
  }
}

TEST(FlightModeTest, FlyingEndsWhenAnotherBehaviourBecomesCurrent) {
  LocomotionRig r;
  r.requestToggle();
  r.world.rt.frame(0.02);
  ASSERT_TRUE(r.flight->flying);
  // Code 5 is not flight's own, so flight finds itself replaced and ends without a request.
  r.manager->currentBehaviour = 5;
  r.world.rt.frame(0.02);
  EXPECT_FALSE(r.flight->flying);

  // Not current when the request comes: it is served, but flying does not last the frame.
  r.manager->currentBehaviour = 5;
  r.requestToggle();
  r.world.rt.frame(0.02);
  EXPECT_FALSE(r.flight->flying);
  // Were the request left set, the hero would take off later, when the other behaviour had let go.
  EXPECT_FALSE(LocomotionRig::request);
  EXPECT_EQ(r.manager->currentBehaviour, 5);
}

TEST(FlightModeTest, FliesOnTheSharedInputsAsLastWrittenWithoutGravity) {
  LocomotionRig r;
  r.requestToggle();
  r.world.rt.frame(0.02);
  const glm::vec3 lifted = r.position() + glm::vec3(0, 7, 0);
  r.hero->transform().setPosition(lifted);  // as the HUD's fly button does
  r.camera->yaw = 90.0f;                    // looking along +X

  // The ground joystick's axes are not flight input.
  r.world.rt.axes().set("Vertical", 1.0f);
  r.world.rt.axes().set("Horizontal", 1.0f);
  r.seconds(1);
  // The camera looks along +X and both ground axes are full, so even a slight use of them would
  // show as movement.
  EXPECT_LT(glm::distance(r.position(), lifted), 1e-3f);
  EXPECT_FALSE(FlightMode::isMoving());

  FlightMode::vertical = 1.0f;  // written once by the flight joystick, then left alone
  r.seconds(1);
  const glm::vec3 after = r.position();
  EXPECT_NEAR(after.x - lifted.x, r.flight->flySpeed, 0.5f) << "along the camera's forward";
  EXPECT_NEAR(after.z, lifted.z, 1e-3f);
  EXPECT_NEAR(after.y, lifted.y, 1e-3f) << "no gravity while flying";
  EXPECT_GT(glm::dot(r.hero->transform().forward(), glm::vec3(1, 0, 0)), 0.99f) << "faces its course";
  EXPECT_TRUE(FlightMode::isMoving());
  EXPECT_FALSE(FlightMode::isHorizontalMoving());

  // Both inputs at full: one speed along the diagonal, not more.
  FlightMode::horizontal = 1.0f;
  // If each input added its own full speed, this second would cover about 1.41 times flySpeed, far
  // outside the tolerance.
  r.seconds(1);
  EXPECT_NEAR(glm::distance(r.position(), after), r.flight->flySpeed, 0.5f);
  EXPECT_TRUE(FlightMode::isHorizontalMoving());

  FlightMode::horizontal = 0.0f;
  FlightMode::vertical = 0.0f;
  // Taken before any frame runs with the inputs at zero, so gliding on after the release would
  // fail the check.
  const glm::vec3 stopped = r.position();
  r.seconds(0.5);
  EXPECT_LT(glm::distance(r.position(), stopped), 1e-3f);

  r.world.rt.time().setTimeScale(0.0f);  // paused: no physics steps, no flight
  FlightMode::vertical = 1.0f;
  r.seconds(0.5);
  EXPECT_LT(glm::distance(r.position(), stopped), 1e-3f);
}

}  // namespace
}  // namespace sky
