#include "engine/anim/ClipFader.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"

namespace sky {
namespace {

float sum(const ClipFader& f, double t) {
  float s = 0.0f;
  for (std::size_t i = 0; i < f.layers().size(); ++i) s += f.weight(i, t);
  return s;
}

TEST(ClipFaderTest, ANewClipFadesInFromNoneToAllAsTheOldFadesOutAndTheWeightsSumToOne) {
  const Clip* idle = clipNamed("idle");
  const Clip* walk = clipNamed("walk");
  const Clip* run = clipNamed("run");
  ClipFader f;
  f.play(idle, 0.0, 0.2f);
  ASSERT_EQ(f.layers().size(), 1u);
  EXPECT_FLOAT_EQ(f.weight(0, 0.0), 1.0f) << "the first clip plays at once";

  f.play(walk, 1.0, 0.2f);
  f.play(walk, 1.05, 0.2f);  // asked again: the fade goes on as it was
  ASSERT_EQ(f.layers().size(), 2u);
  EXPECT_FLOAT_EQ(f.weight(0, 1.0), 1.0f);
  EXPECT_FLOAT_EQ(f.weight(1, 1.0), 0.0f);
  EXPECT_NEAR(f.weight(1, 1.1), 0.5f, 1e-5f) << "halfway through the fade";
  EXPECT_FLOAT_EQ(f.weight(0, 1.2), 0.0f);
  EXPECT_FLOAT_EQ(f.weight(1, 1.2), 1.0f);
  for (double t = 1.0; t < 1.3; t += 0.01) EXPECT_NEAR(sum(f, t), 1.0f, 1e-5f) << t;
  for (double t = 1.0; t + 0.01 < 1.2; t += 0.01) EXPECT_LT(f.weight(0, t + 0.01), f.weight(0, t)) << t;

  // Cut in on mid-fade: what played keeps its share of the moment, and gives it up from there.
  f.play(run, 1.1, 0.2f);
  ASSERT_EQ(f.layers().size(), 3u);
  EXPECT_NEAR(f.weight(0, 1.1), 0.5f, 1e-5f);
  EXPECT_NEAR(f.weight(1, 1.1), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(f.weight(2, 1.1), 0.0f);
  for (double t = 1.1; t < 1.4; t += 0.01) EXPECT_NEAR(sum(f, t), 1.0f, 1e-5f) << t;
  EXPECT_FLOAT_EQ(f.weight(2, 1.3), 1.0f);

  // Its pose: the old clip's at the start of a fade, the new one's at its end.
  Pose atStart, atEnd;
  ClipFader g;
  g.play(idle, 0.0);
  g.play(walk, 2.0, 0.2f);
  ASSERT_TRUE(g.sample(2.0, atStart));
  ASSERT_TRUE(g.sample(2.3, atEnd));
  const Pose idlePose = idle->sample(2.0), walkPose = walk->sample(0.3);
  for (std::size_t b = 0; b < kBones; ++b) {
    EXPECT_NEAR(std::abs(glm::dot(atStart.rotation[b], idlePose.rotation[b])), 1.0f, 1e-4f) << b;
    EXPECT_NEAR(std::abs(glm::dot(atEnd.rotation[b], walkPose.rotation[b])), 1.0f, 1e-4f) << b;
  }
  EXPECT_EQ(g.layers().size(), 1u) << "a finished fade lets the old clip go";
}

// The parameters the game sets pick the clips, a trigger's move plays out and the figure
// returns to what the parameters hold.
TEST(ClipFaderTest, TheAnimatorsParametersPickTheClipsAndATriggerPlaysOnce) {
  Runtime rt;
  auto& a = rt.scene().createObject("Hero").addComponent<Animator>();
  FigureMotion& m = a.motion();
  double t = 0.0;
  const auto step = [&](double seconds) {
    for (double end = t + seconds; t < end; t += 1.0 / 60.0) m.update(a, false, t, {0, 0, 0});
  };
  struct Case {
    const char* parameter;
    const char* body;
    const char* upper;
  } cases[] = {{"waik", "walk", "idle"},    {"run", "run", "idle"},        {"fly", "fly", "idle"},
               {"isFlying", "fly", "idle"}, {"IdleFly", "hover", "idle"},   {"kick", "kick", "idle"},
               {"Elc", "idle", "electric"}, {"windUp", "idle", "windUp"},   {"lazer", "idle", "laser"}};
  for (const Case& c : cases) {
    a.setBool(c.parameter, true);
    step(0.1);
    EXPECT_EQ(m.body().current()->name, c.body) << c.parameter;
    EXPECT_EQ(m.upper().current()->name, c.upper) << c.parameter;
    a.setBool(c.parameter, false);
  }
  step(0.1);
  EXPECT_EQ(m.body().current()->name, "idle");
  m.update(a, true, t, {0, 0, 0});
  EXPECT_EQ(m.upper().current()->name, "carry") << "someone in its arms";

  a.setTrigger("hit");
  step(0.1);
  EXPECT_FALSE(a.isTriggerSet("hit")) << "drawing took it";
  EXPECT_EQ(m.body().current()->name, "hit");
  step(0.7);
  EXPECT_EQ(m.body().current()->name, "idle") << "and went back";
}

}  // namespace
}  // namespace sky
