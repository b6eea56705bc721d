/*
 * Checks how frame time becomes game time and fixed steps. The parameterised test runs whole
 * frames on a Runtime and counts the probe's fixedUpdate entries; the last test drives a bare Time
 * by hand.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "tests/support/Probe.h"

namespace sky::test {
namespace {

struct FixedStepCase {
  const char* name;
  float timeScale;
  double frameTime;
  int frames;
  // Game time divided by a step of 0.02 s: 60 frames of 1/60 s at scale 0.5 give 0.5 s, so 25
  // steps.
  int expectedSteps;
};

class FixedStepsFollowGameTime : public ::testing::TestWithParam<FixedStepCase> {};

TEST_P(FixedStepsFollowGameTime, Count) {
  const auto c = GetParam();
  std::vector<std::string> journal;
  Runtime rt;
  auto& p = rt.scene().createObject("A").addComponent<Probe>();
  p.journal = &journal;
  rt.time().setTimeScale(c.timeScale);
  rt.runFrames(c.frames, c.frameTime);
  EXPECT_EQ(countOf(journal, "probe.fixedUpdate"), c.expectedSteps);
  // Holds for the stalled frame too: its steps are capped, but the clock still moves on by the
  // full second.
  EXPECT_NEAR(rt.time().time(), c.frames * c.frameTime * c.timeScale, 1e-9);
  EXPECT_NEAR(rt.time().unscaledTime(), c.frames * c.frameTime, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedStepsFollowGameTime,
                         ::testing::Values(FixedStepCase{"OneSecond", 1.0f, 1.0 / 60, 60, 50},
                                           FixedStepCase{"HalfTheGameTime", 0.5f, 1.0 / 60, 60, 25},
                                           FixedStepCase{"Frozen", 0.0f, 1.0 / 60, 60, 0},
                                           FixedStepCase{"OneStepAFrame", 1.0f, 0.02, 100, 100},
                                           // a stalled frame is capped, not caught up
                                           FixedStepCase{"StalledFrameCapped", 1.0f, 1.0, 1, Time::kMaxFixedStepsPerFrame}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(TimeTest, DeltaTimeIsTheScaledFrameTime) {
  Time t;
  t.setTimeScale(0.25f);
  t.beginFrame(0.1);
  EXPECT_FLOAT_EQ(t.deltaTime(), 0.025f);
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), 0.1f);
  // A negative scale is stored as zero, so game time can stand still but not run backwards.
  t.setTimeScale(-3.0f);
  EXPECT_EQ(t.timeScale(), 0.0f);
}

}  // namespace
}  // namespace sky::test
