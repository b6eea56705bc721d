/*
 * Tests the text and the screen placement of goal pointers as plain calculations, with no frame
 * run. A view made from a camera and a screen size is passed to GoalPointers::place, which says
 * whether the goal is on screen, where its pointer goes and in which direction the goal lies.
 */
#include "mission/GoalPointers.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Camera.h"

namespace sky {
namespace {

// Fractions are cut off, not rounded (12.7 gives 12), and a negative distance is written as 0.
TEST(GoalPointersTest, DistanceIsWrittenInWholeMetres) {
  const struct {
    float metres;
    const char* text;
  } cases[] = {{12.7f, "12 m"}, {0.4f, "0 m"}, {182.0f, "182 m"}, {-1.0f, "0 m"}};
  for (const auto& c : cases) EXPECT_EQ(GoalPointers::distanceText(c.metres), c.text) << c.metres;
}

// A camera at the origin looking along +Z on a 1280 x 720 screen, 50 px of margin.
TEST(GoalPointersTest, AGoalOnScreenKeepsItsPlaceAndOneOffScreenGoesToTheEdgeTowardsIt) {
  Runtime rt;
  rt.log().setEcho(false);
  auto& cam = rt.scene().createObject("Cam").addComponent<Camera>();
  const View view = View::through(cam, {1280, 720});
  const float margin = 50.0f;
  const glm::vec2 centre(640, 360);

  const GoalPointers::Placement ahead = GoalPointers::place(view, {0, 0, 20}, margin);
  EXPECT_TRUE(ahead.onScreen);
  EXPECT_LT(glm::distance(ahead.at, centre), 0.5f);

  // In towards, y points up. Straight behind there is no sideways part to follow, so down is the
  // fixed answer; 30 m to the right as well makes it right.
  const struct {
    glm::vec3 goal;
    glm::vec2 towards;
    const char* where;
  } off[] = {
      {{100, 0, 10}, {1, 0}, "far right, in front"},
      {{-100, 0, 10}, {-1, 0}, "far left, in front"},
      {{0, 0, -30}, {0, -1}, "straight behind: down, turn round"},
      {{30, 0, -30}, {1, 0}, "behind on the right: right"},
      {{0, 80, 5}, {0, 1}, "high above"},
  };
  // With a margin of 50 the inset edges are x = 50 and 1230, y = 50 and 670, and half a pixel is
  // allowed for rounding.
  for (const auto& c : off) {
    const GoalPointers::Placement p = GoalPointers::place(view, c.goal, margin);
    EXPECT_FALSE(p.onScreen) << c.where;
    EXPECT_LT(glm::distance(p.towards, c.towards), 0.05f) << c.where;
    // On the inset edge: inside the screen, on the border of the margin.
    const bool onEdge = std::abs(p.at.x - margin) < 0.5f || std::abs(p.at.x - (1280 - margin)) < 0.5f ||
                        std::abs(p.at.y - margin) < 0.5f || std::abs(p.at.y - (720 - margin)) < 0.5f;
    EXPECT_TRUE(onEdge) << c.where << " at " << p.at.x << "," << p.at.y;
    EXPECT_GE(p.at.x, margin - 0.5f) << c.where;
    EXPECT_LE(p.at.x, 1280 - margin + 0.5f) << c.where;
  }
}

}  // namespace
}  // namespace sky
