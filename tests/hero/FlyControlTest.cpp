/*
 * Feeds stick values to the flight control one frame at a time and checks the animator flags, the
 * wind effect and the class-wide inputs that result. The outcome depends on the stick and on a
 * flag kept from earlier frames, so the order of the steps is part of the test.
 */
#include "hero/FlyControl.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/input/VirtualAxes.h"
#include "packages/locomotion/FlightMode.h"
#include "tests/support/TriggerRig.h"

namespace sky {
namespace {

class FlyControlTest : public ::testing::Test, public test::TriggerRig {
 protected:
  FlyControlTest() {
    // The flag and the flight inputs belong to their classes, not to an object, so values from an
    // earlier test would otherwise carry over.
    resetClassWideState();
    anim = &add("Hero").addComponent<Animator>();
    at("Hero").setTag("Player");
    auto& stick = add("FlightStick").addComponent<FlyControl>();
    stick.WindEffect = add("WindEffect", "", false).ref();
  }
  // One frame with the stick at v.
  void stick(float v) {
    rt.axes().set("Vertical_1", v);
    rt.frame(kFrame);
  }
  Animator* anim = nullptr;
};

TEST_F(FlyControlTest, StickThresholdsSwitchTheAnimationsOnlyWhenCrossed) {
  struct Step {
    float stick;
    bool fly, idleFly, wind, notFlag;
    const char* why;
  };
  // All rows run on one rig. 0.05 does nothing in the first row because the flag is not set, while
  // 0.0 after 0.5 finds it set, starts the hover and clears it.
  const Step steps[] = {
      {0.05f, false, false, false, false, "in the dead zone from the start: nothing changes"},
      {0.5f, true, false, true, true, "forward"},
      {0.0f, true, true, false, false, "released: hovering once, fly stays"},
      {0.05f, true, true, false, false, "still released"},
      {0.5f, true, false, true, true, "forward again"},
      {-0.3f, false, true, false, true, "pulled back: hovering at once, the flag untouched"},
      {0.0f, false, true, false, false, "released with the flag still set"},
      {0.1f, false, true, false, false, "0.1 is still the dead zone"},
  };
  for (const auto& s : steps) {
    stick(s.stick);
    EXPECT_EQ(anim->getBool("fly"), s.fly) << s.why;
    EXPECT_EQ(anim->getBool("IdleFly"), s.idleFly) << s.why;
    EXPECT_EQ(active("WindEffect"), s.wind) << s.why;
    EXPECT_EQ(FlyControl::not_.get(), s.notFlag) << s.why;
  }
}

TEST_F(FlyControlTest, BothFlightInputsTakeTheVerticalAxisOnly) {
  rt.axes().set("Horizontal_1", 1.0f);  // pushed fully sideways
  stick(0.0f);
  EXPECT_EQ(FlightMode::horizontal.get(), 0.0f);
  EXPECT_EQ(FlightMode::vertical.get(), 0.0f);
  stick(0.7f);
  EXPECT_EQ(FlightMode::horizontal.get(), 0.7f);
  EXPECT_EQ(FlightMode::vertical.get(), 0.7f);
  // Horizontal_1 is still at 1 here, so the hover can only come from the vertical axis returning
  // to zero.
  stick(0.0f);
  EXPECT_TRUE(anim->getBool("IdleFly")) << "sideways counts as released";
}

}  // namespace
}  // namespace sky
