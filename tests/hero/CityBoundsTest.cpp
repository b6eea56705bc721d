#include "hero/CityBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "engine/input/VirtualAxes.h"
#include "tests/packages/locomotion/LocomotionRig.h"

namespace sky {
namespace {

using test::LocomotionRig;

// The walking rig (hero with capsule and behaviours on a 200 m plate) inside bounds of
// x -10..10, z -20..20, a ceiling at 30 and the fall line at -2.
struct Bounded {
  Bounded() {
    bounds = &rig.world.rt.scene().createObject("City").addComponent<CityBounds>();
    bounds->min = {-10, 0, -20};
    bounds->max = {10, 30, 20};
    bounds->fallLine = -2;
  }
  std::size_t fallLines() {
    const auto& lines = rig.world.rt.log().lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.rfind("hero fell below the ground", 0) == 0;
    }));
  }
  LocomotionRig rig;
  CityBounds* bounds = nullptr;
};

TEST(CityBoundsTest, TheHeroWalksAndFliesUpToTheBoundsAndSlidesAlongThem) {
  struct Case {
    const char* what;
    float yaw;                // the camera's heading; the stick is pushed forward and a little right
    glm::vec3 held;           // which coordinates end at a bound (1 = at max, -1 = at min)
  };
  const Case cases[] = {
      {"east", 90, {1, 0, 0}},
      {"west", -90, {-1, 0, 0}},
      {"north", 0, {0, 0, 1}},
      {"south", 180, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bounded b;
    b.rig.camera->yaw = c.yaw;
    b.rig.world.rt.axes().set("Vertical", 1.0f);
    b.rig.world.rt.axes().set("Horizontal", 0.3f);
    b.rig.seconds(12);  // far more than the way to the bound
    const glm::vec3 p = b.rig.position();
    for (int axis : {0, 2}) {
      if (c.held[axis] > 0) {
        EXPECT_FLOAT_EQ(p[axis], b.bounds->max[axis]);
      } else if (c.held[axis] < 0) {
        EXPECT_FLOAT_EQ(p[axis], b.bounds->min[axis]);
      } else {
        EXPECT_GT(std::abs(p[axis]), 1.0f) << "slid along the bound";
        EXPECT_LE(p[axis], b.bounds->max[axis]);
        EXPECT_GE(p[axis], b.bounds->min[axis]);
      }
    }
    EXPECT_EQ(b.fallLines(), 0u);
  }
}

TEST(CityBoundsTest, NothingCarriesTheHeroPastTheCeilingOrAWall) {
  Bounded b;
  b.rig.hero->transform().setPosition({500, 80, -3});  // a code move, say a push of a thousand metres
  b.rig.seconds(0.02);
  EXPECT_EQ(b.rig.position().x, 10.0f);
  EXPECT_LE(b.rig.position().y, 30.0f);
  EXPECT_EQ(b.rig.position().z, -3.0f);
}

TEST(CityBoundsTest, AHeroThatFallsBelowTheGroundIsPutBackWhereItLastStoodWithOneLine) {
  Bounded b;
  b.rig.world.rt.axes().set("Vertical", 1.0f);
  b.rig.seconds(1);
  b.rig.world.rt.axes().set("Vertical", 0.0f);
  b.rig.seconds(0.1);
  const glm::vec3 stood = b.rig.position();
  ASSERT_GT(stood.z, 2.0f);
  b.rig.hero->transform().setPosition({stood.x, -40, stood.z});  // fell through the ground
  b.rig.seconds(0.02);
  EXPECT_NEAR(glm::distance(b.rig.position(), stood), 0.0f, 0.05f);
  EXPECT_EQ(b.fallLines(), 1u);
  b.rig.seconds(1);
  EXPECT_EQ(b.fallLines(), 1u) << "stands again, no further line";
  EXPECT_TRUE(b.rig.capsule->isGrounded());
}

TEST(CityBoundsTest, AHeroFirstSeenBelowTheFallLineIsPutAtStreetLevelInsideTheBounds) {
  Bounded b;
  auto& other = b.rig.world.rt.scene().createObject("NewHero");  // a respawned hero, say
  b.rig.hero->setActive(false);
  other.setTag("Player");
  other.transform().setPosition({40, -10, 5});
  b.rig.seconds(0.02);
  EXPECT_EQ(other.transform().position(), glm::vec3(10, 0, 5));
  EXPECT_EQ(b.fallLines(), 1u);
}

}  // namespace
}  // namespace sky
