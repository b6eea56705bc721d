/*
 * Checks a walking grid in two ways: with boxes blocked by hand to test the path search, and built
 * from a scene to test which colliders count as obstacles. A grid is given its area first, then
 * its obstacles, and only then is it asked for ways. Grid points are two-dimensional, and in the
 * scene test their second coordinate is the world's z.
 */
#include "game/autoplay/NavGrid.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Runtime.h"

namespace sky::test {
namespace {

// Every corner of the way is free, each straight run between corners is clear, and the way
// ends at the goal.
void expectWalkable(const NavGrid& grid, glm::vec2 from, const std::vector<glm::vec2>& way, glm::vec2 to) {
  // An empty way would make way.back() below undefined. ASSERT leaves only this helper, so the
  // calling test goes on.
  ASSERT_FALSE(way.empty());
  glm::vec2 at = from;
  for (glm::vec2 corner : way) {
    EXPECT_FALSE(grid.blocked(corner)) << corner.x << "," << corner.y;
    EXPECT_TRUE(grid.clearLine(at, corner)) << at.x << "," << at.y << " to " << corner.x << "," << corner.y;
    at = corner;
  }
  EXPECT_LT(glm::length(way.back() - to), 1e-4f);
}

TEST(NavGridTest, TheWayGoesRoundAWallAndStraightWhereNothingIsBetween) {
  NavGrid grid;
  grid.clear({-30, -30}, {30, 30});
  const glm::vec2 from(0, -10), to(0, 10);
  // The start is not part of the way: with nothing between, it holds the goal alone.
  EXPECT_EQ(grid.path(from, to), std::vector<glm::vec2>{to});

  // A wall 20 m wide across the straight line, turned a little.
  grid.blockBox({0, 0}, {10, 0.5f}, 0.2f);
  EXPECT_FALSE(grid.clearLine(from, to));
  const auto way = grid.path(from, to);
  expectWalkable(grid, from, way, to);
  // At least one corner plus the goal.
  EXPECT_GE(way.size(), 2u);
  float length = glm::length(way.front() - from);
  for (std::size_t i = 1; i < way.size(); ++i) length += glm::length(way[i] - way[i - 1]);
  // Round a wall end near (10, 0) the way is about 2 x 14.1 = 28.3 m, against 20 m straight
  // through, so 40 leaves room for clearance and grid steps but not for a long detour.
  EXPECT_LT(length, 40.0f) << "round the end of the wall, not far about";
}

TEST(NavGridTest, AGoalWalledInHasNoWayAndOneInsideASolidIsReachedAtItsEdge) {
  NavGrid grid;
  grid.clear({-30, -30}, {30, 30});
  // Four walls round the point (10, 10).
  grid.blockBox({10, 4}, {7, 0.5f}, 0.0f);
  // The second argument is half the size, so this wall spans x 3 to 17 and the side walls span y 3
  // to 17. They overlap at the corners and leave no gap.
  grid.blockBox({10, 16}, {7, 0.5f}, 0.0f);
  grid.blockBox({4, 10}, {0.5f, 7}, 0.0f);
  grid.blockBox({16, 10}, {0.5f, 7}, 0.0f);
  EXPECT_TRUE(grid.path({-20, -20}, {10, 10}).empty());

  // A pillar 4 m square at (-10, 0): the way ends next to it, a step from its side.
  grid.blockBox({-10, 0}, {2, 2}, 0.0f);
  const glm::vec2 from(-25, 0);
  const auto way = grid.path(from, {-10, 0});
  ASSERT_FALSE(way.empty());
  EXPECT_FALSE(grid.blocked(way.back()));
  // Measured from the pillar's centre, whose sides are 2 m away.
  EXPECT_LT(glm::length(way.back() - glm::vec2(-10, 0)), 4.0f);
}

TEST(NavGridTest, OnlyStillSolidsAtBodyHeightStandInTheWay) {
  Runtime rt;
  rt.log().setEcho(false);
  Scene& scene = rt.scene();
  // The return type is spelled out because a lambda would otherwise deduce a copy instead of a
  // reference.
  const auto box = [&](const char* name, glm::vec3 at, glm::vec3 size) -> SceneObject& {
    SceneObject& o = scene.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>().size = size;
    return o;
  };
  SceneObject& walker = box("Walker", {0, 1, -8}, {1, 2, 1});
  // Positions are box centres, so this wall stands from 0 to 3 m, the kerb ends at 0.2 m and the
  // sign hangs from 3.5 to 4.5 m.
  box("Wall", {0, 1.5f, 0}, {4, 3, 1});
  box("Kerb", {10, 0.1f, 0}, {4, 0.2f, 1});
  box("Sign", {-10, 4, 0}, {4, 1, 1});
  SceneObject& volume = box("Volume", {0, 1.5f, 10}, {4, 3, 1});
  volume.getComponent<BoxCollider>()->isTrigger = true;
  SceneObject& crate = box("Crate", {10, 1, 10}, {2, 2, 2});
  crate.addComponent<RigidBody>();
  SceneObject& lift = box("Lift", {-10, 1, 10}, {2, 2, 2});
  lift.addComponent<RigidBody>().isKinematic = true;
  SceneObject& carried = scene.createObject("Carried", &walker);
  carried.transform().setPosition({0, 1, -7});
  carried.addComponent<BoxCollider>().size = {1, 1, 1};
  // Switched off, a solid is gone from the way.
  box("Gone", {-10, 1, -10}, {2, 2, 2}).setActive(false);

  NavGrid grid;
  // The walker is named so that its own collider and those of its children do not block the place
  // it starts from.
  grid.build(scene, {-20, -20}, {20, 20}, &walker);
  // The wall ends at x = 2: a point 0.4 m beside it is still blocked, one 1.5 m away is free. The
  // walker's box and the carried one meet at z = -7.5, so that point tests both.
  const struct {
    const char* what;
    glm::vec2 at;
    bool blocked;
  } cases[] = {
      {"a wall", {0, 0}, true},
      {"beside the wall, within the walker's reach", {2.4f, 0}, true},
      {"clear of the wall", {3.5f, 0}, false},
      {"a kerb below a step", {10, 0}, false},
      {"a sign above a head", {-10, 0}, false},
      {"a trigger volume", {0, 10}, false},
      {"a body physics moves", {10, 10}, false},
      {"a body code moves", {-10, 10}, true},
      {"the walker and what it carries", {0, -7.5f}, false},
      {"an inactive solid", {-10, -10}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(grid.blocked(c.at), c.blocked) << c.what;
}

}  // namespace
}  // namespace sky::test
