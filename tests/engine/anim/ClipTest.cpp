/*
 * Samples clips at chosen times and checks the results: foot positions of two gaits through one
 * stride, that clips exist for the names the rule tables and a component field can ask for, and
 * what a loop and a one-off give past their end. The gait test goes from clip to pose to bone
 * matrices to foot points through feetAt; the others compare clips and poses directly.
 */
#include "engine/anim/Clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/FigureMotion.h"
#include "engine/core/ComponentType.h"
#include "engine/scene/Look.h"

namespace sky {
namespace {

struct Feet {
  glm::vec3 left, right;
};

// Carries each foot's resting joint through the posed bones, so the result is in the same space as
// the rest joints and its height can be compared with the resting ankle's.
Feet feetAt(const Clip& clip, double t) {
  const Joints rest = restJoints(Proportions{});
  BoneMatrices bones;
  poseBones(rest, clip.sample(t), bones);
  return {posedPoint(bones, Bone::FootL, rest[index(Bone::FootL)]),
          posedPoint(bones, Bone::FootR, rest[index(Bone::FootR)])};
}

// Over one stride: a foot is always on the ground (at the ankle's resting height); a foot on
// the ground slides back from ahead of the hips to behind them, as the body passes over it; each
// foot leaves the ground once, clear of it, while the other stands.
TEST(ClipTest, AWalksPlantedFootStaysDownAndMovesBackWhileTheFeetTakeTurns) {
  for (const char* name : {"walk", "run"}) {
    SCOPED_TRACE(name);
    const Clip& walk = *clipNamed(name);
    const float ankle = restJoints(Proportions{})[index(Bone::FootL)].y;
    constexpr int kSteps = 96;
    // Slack for a foot to count as down: anything below ankle + 0.005 is planted, so small dips
    // and rises in the pose do not read as steps.
    constexpr float kDown = 0.005f;
    struct Track {
      bool down = true;
      int liftOffs = 0;
      // The two extremes start reversed, so any planted z between -1 and 1 replaces both.
      float highest = 0.0f, mostAhead = -1.0f, mostBehind = 1.0f, z = 0.0f;
      bool upWhileOtherDown = false;
    } track[2];
    // Runs to kSteps inclusive: step 48 is half the stride and step 96 its very end, so the seam
    // of the loop is checked too.
    for (int i = 0; i <= kSteps; ++i) {
      const Feet f = feetAt(walk, walk.seconds * i / kSteps);
      const glm::vec3 feet[2] = {f.left, f.right};
      EXPECT_NEAR(std::min(f.left.y, f.right.y), ankle, kDown) << "a foot is on the ground, at step " << i;
      for (int side = 0; side < 2; ++side) {
        Track& t = track[side];
        const glm::vec3& foot = feet[side];
        const bool down = foot.y < ankle + kDown;
        // The slide is judged only between two planted samples. On landing the foot has just swung
        // forward, so its z may rightly jump ahead, and step 0 has no sample before it.
        if (down && t.down && i > 0) {
          EXPECT_LT(foot.z, t.z + 1e-4f) << "a planted foot slides back, step " << i;
        }
        if (down) t.mostAhead = std::max(t.mostAhead, foot.z), t.mostBehind = std::min(t.mostBehind, foot.z);
        // Counts changes from down to up. A foot already in the air at step 0 is not counted, as
        // it left the ground before the stride began.
        if (!down && t.down && i > 0) ++t.liftOffs;
        if (!down && feet[1 - side].y < ankle + kDown) t.upWhileOtherDown = true;
        t.highest = std::max(t.highest, foot.y - ankle);
        // Stored last, because the checks above need the previous sample's values.
        t.down = down, t.z = foot.z;
      }
    }
    for (const Track& t : track) {
      EXPECT_EQ(t.liftOffs, 1) << "each foot steps once a stride";
      EXPECT_TRUE(t.upWhileOtherDown) << "while the other stands";
      EXPECT_GT(t.highest, 0.05f) << "clear of the ground";
      EXPECT_GT(t.mostAhead, 0.15f) << "it lands ahead of the hips";
      EXPECT_LT(t.mostBehind, -0.15f) << "and leaves the ground behind them";
    }
  }
}

TEST(ClipTest, EveryClipTheParametersAndLooksAskForExists) {
  std::vector<std::string> asked{"idle", "carry"};
  for (const auto* rules : {&bodyClipRules(), &upperClipRules(), &triggerClipRules()})
    for (const ClipRule& r : *rules) asked.emplace_back(r.clip);
  const FieldDesc* pose = ComponentRegistry::instance().find("Look")->findField("pose");
  ASSERT_NE(pose, nullptr);
  // "auto" is left out, so it needs no clip of that name.
  for (const std::string& choice : pose->choices)
    if (choice != "auto") asked.push_back(choice);
  for (const char* wanted : {"idle", "walk", "run", "fly", "hover", "kick", "electric", "laser", "carry", "carried",
                             "hit", "fall", "lie", "cheer"})
    asked.emplace_back(wanted);
  for (const std::string& name : asked) {
    const Clip* clip = clipNamed(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_FALSE(clip->keys.empty()) << name;
  }
}

TEST(ClipTest, ALoopWrapsAndAOneOffHoldsItsEnd) {
  const Clip& idle = *clipNamed("idle");
  const Clip& kick = *clipNamed("kick");
  const auto same = [](const Pose& a, const Pose& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The limit of
    // 0.99999 allows about half a degree of difference per bone.
    for (std::size_t i = 0; i < kBones; ++i)
      if (std::abs(glm::dot(a.rotation[i], b.rotation[i])) < 0.99999f) return false;
    return glm::distance(a.offset, b.offset) < 1e-5f;
  };
  EXPECT_TRUE(same(idle.sample(0.7), idle.sample(0.7 + idle.seconds)));
  EXPECT_FALSE(same(idle.sample(0.0), idle.sample(idle.seconds * 0.5))) << "it moves";
  EXPECT_TRUE(same(kick.sample(kick.seconds), kick.sample(kick.seconds * 3.0)));
  EXPECT_FALSE(same(kick.sample(0.0), kick.sample(kick.seconds * 0.5)));
  EXPECT_TRUE(kick.finished(kick.seconds) && !kick.finished(kick.seconds * 0.9));
}

}  // namespace
}  // namespace sky
