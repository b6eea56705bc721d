/*
 * Checks positions and directions through parent and child, moves in local or world axes, and
 * lookAt. Rotations are mostly quarter turns about Y, so the expected vectors can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"

namespace sky {
namespace {

// Compares each component within 1e-4, since a quarter turn leaves rounding errors that exact
// equality would reject.
void expectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f))) << a.x << "," << a.y << "," << a.z << " vs " << b.x
                                                        << "," << b.y << "," << b.z;
}

TEST(TransformTest, ChildrenFollowTheirParent) {
  Runtime rt;
  auto& parent = rt.scene().createObject("P");
  auto& child = parent.createChild("C");
  child.transform().setLocalPosition({0, 0, 2});
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setRotation(eulerDegrees({0, 90, 0}));  // forward turns to +X
  // The turn takes the child's local (0, 0, 2) to (2, 0, 0), and the parent's (10, 0, 0) is added.
  expectNear(child.transform().position(), {12, 0, 0});
  expectNear(child.transform().forward(), {1, 0, 0});

  child.transform().setPosition({10, 5, 0});
  // Less the parent's position this is (0, 5, 0), which lies on the turn's axis and so stays as it
  // is.
  expectNear(child.transform().localPosition(), {0, 5, 0});
}

TEST(TransformTest, TranslateInOwnAxesOrTheWorlds) {
  Runtime rt;
  auto& o = rt.scene().createObject("O");
  o.transform().setRotation(eulerDegrees({0, 90, 0}));
  o.transform().translate({0, 0, 1});
  expectNear(o.transform().position(), {1, 0, 0});
  o.transform().translate({0, 7, 0}, Space::World);
  expectNear(o.transform().position(), {1, 7, 0});
}

TEST(TransformTest, LookAtPointsForwardAtTheTargetWithUpKept) {
  Runtime rt;
  auto& o = rt.scene().createObject("O");
  o.transform().setPosition({1, 1, 1});
  o.transform().lookAt({1, 1, -9});
  expectNear(o.transform().forward(), {0, 0, -1});
  expectNear(o.transform().up(), {0, 1, 0});
  o.transform().lookAt({4, 1, 1});
  expectNear(o.transform().forward(), {1, 0, 0});
  // An unchanged version shows that the transform was not written at all, which comparing
  // directions could not tell.
  const auto v = o.transform().version();
  o.transform().lookAt({1, 1, 1});  // at itself: no change
  EXPECT_EQ(o.transform().version(), v);
}

}  // namespace
}  // namespace sky
