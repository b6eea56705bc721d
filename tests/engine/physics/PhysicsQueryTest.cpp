/*
 * Asks the physics world what touches a sphere and what a ray hits, with shapes placed so close to
 * the limit that a test on bounds alone, or one that ignores scale or rotation, would answer
 * differently. Scenes are built through PhysicsScene or straight on a Runtime, and the queries
 * then go to the runtime's current physics world. Results are compared by object name and in
 * order. Other tests swap the world under live objects, feed bad field values and check the
 * warnings logged, and probe the slopes of a scaled hull.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/HullCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/bullet/BulletPhysics.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace sky::test {
namespace {

// Keeps the query's order, so comparing the names also checks the order of the results.
std::vector<std::string> names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> out;
  for (Collider* c : colliders) out.push_back(c->object().name());
  return out;
}

TEST(PhysicsQueryTest, OverlapSphereFindsExactlyTheShapesThatTouchIt) {
  PhysicsScene s;
  // Around a sphere of radius 1 at the origin; "Out" ones have bounds that overlap its bounds.
  s.sphere("InSphere", {1.4f, 0, 0}, 0.5f);
  // Its nearest point is at 1.6 - 0.5 = 1.1, just outside the sphere.
  s.sphere("OutSphere", {0, 1.6f, 0}, 0.5f);
  s.box("InBox", {0, 0, 1.4f}, {1, 1, 1});
  // The nearest edge passes through (0.8, 0.8), which is 1.13 from the origin although each axis
  // by itself is within 1.
  s.box("OutBoxCorner", {1.3f, 1.3f, 0}, {1, 1, 1});
  auto& turned = s.box("InTurnedBox", {-1.6f, 0, 0}, {1, 1, 1});
  turned.transform().setRotation(eulerDegrees({0, 45, 0}));  // a corner reaches to x = -0.89
  auto& lying = s.rt.scene().createObject("InCapsule");
  lying.transform().setPosition({0, -1.3f, 0});
  auto& cap = lying.addComponent<CapsuleCollider>();
  cap.radius = 0.4f;
  // Direction 0 lays the capsule along x, so its side reaches up to -1.3 + 0.4 = -0.9.
  cap.direction = 0;
  s.sphere("InTrigger", {-0.5f, 0.5f, 0}, 0.2f, true);
  auto& stretched = s.box("InStretchedBox", {0, 0, -2.2f}, {1, 1, 1});
  stretched.transform().setLocalScale({1, 1, 3});  // reaches to z = -0.7; unscaled it would stop at -1.7
  auto& shrunk = s.sphere("OutShrunkSphere", {0, 0, -1.4f}, 0.5f);  // unscaled it would reach z = -0.9
  shrunk.transform().setLocalScale({0.5f, 0.5f, 0.5f});
  // This one and the next sit right at the origin, so only their being disabled or inactive keeps
  // them out of the result.
  s.sphere("OutDisabled", {0, 0, 0}, 0.5f).getComponent<Collider>()->setEnabled(false);
  s.sphere("OutInactive", {0, 0, 0}, 0.5f).setActive(false);

  EXPECT_EQ(names(s.rt.physics()->overlapSphere({0, 0, 0}, 1.0f)),
            (std::vector<std::string>{"InSphere", "InBox", "InTurnedBox", "InCapsule", "InTrigger",
                                      "InStretchedBox"}));
  EXPECT_TRUE(s.rt.physics()->overlapSphere({30, 0, 0}, 1.0f).empty());
  // A caller's reused list holds only the latest query's colliders.
  std::vector<Collider*> reused;
  s.rt.physics()->overlapSphere({0, 0, 0}, 1.0f, reused);
  // A smaller sphere around InTrigger alone: the six colliders of the query before must be gone
  // from the list.
  s.rt.physics()->overlapSphere({-0.5f, 0.5f, 0}, 0.1f, reused);
  EXPECT_EQ(names(reused), (std::vector<std::string>{"InTrigger"}));
}

TEST(PhysicsQueryTest, ARayFindsTheNearestSolidSurfaceAndPassesThroughTriggers) {
  PhysicsScene s;
  s.box("Ground", {0, -0.5f, 0}, {10, 1, 10});
  s.box("Fog", {0, 2, 0}, {3, 1, 3}, true);
  auto& crate = s.box("Crate", {3, 0.5f, 0}, {1, 1, 1});
  crate.addComponent<RigidBody>().useGravity = false;

  // The direction has length 2, yet distance comes back in world units: 5, not 2.5. The ray passes
  // through Fog, which spans y 1.5 to 2.5.
  auto ground = s.rt.physics()->raycast({0, 5, 0}, {0, -2, 0}, 10);
  ASSERT_TRUE(ground);
  EXPECT_EQ(ground->collider->object().name(), "Ground");
  EXPECT_NEAR(ground->distance, 5.0f, 1e-4f);
  EXPECT_NEAR(ground->point.y, 0.0f, 1e-4f);
  EXPECT_NEAR(ground->normal.y, 1.0f, 1e-4f);

  auto side = s.rt.physics()->raycast({0, 0.5f, 0}, {1, 0, 0}, 10);
  ASSERT_TRUE(side);
  EXPECT_EQ(side->collider->object().name(), "Crate");
  EXPECT_NEAR(side->distance, 2.5f, 1e-4f);
  EXPECT_NEAR(side->normal.x, -1.0f, 1e-4f);

  auto& hero = s.sphere("Hero", {0, 3, 0}, 0.5f);
  // The ray starts at the hero's centre and the hero is passed in to be ignored; Fog lies in the
  // way here too.
  auto under = s.rt.physics()->raycast({0, 3, 0}, {0, -1, 0}, 10, &hero);
  ASSERT_TRUE(under) << "a ground check from inside its own collider";
  EXPECT_EQ(under->collider->object().name(), "Ground");

  // This ray ends at y = 3.6, and the hero's top is at 3.5.
  EXPECT_FALSE(s.rt.physics()->raycast({0, 5, 0}, {0, -1, 0}, 1.4f)) << "too short to reach";
  EXPECT_FALSE(s.rt.physics()->raycast({0, 5, 0}, {0, 1, 0}, 100));
  // A direction of zero length gives no hit.
  EXPECT_FALSE(s.rt.physics()->raycast({0, 5, 0}, {0, 0, 0}, 100));
}

TEST(PhysicsQueryTest, AWorldInstalledLateOrReplacedTakesInWhatIsAlreadyLive) {
  Runtime rt;
  rt.log().setEcho(false);
  auto& crate = rt.scene().createObject("Crate");
  crate.addComponent<BoxCollider>();
  crate.addComponent<RigidBody>().useGravity = false;
  rt.scene().createObject("Off").addComponent<SphereCollider>().setEnabled(false);
  // The objects were live before any world existed, so the new world has to collect them itself,
  // and to leave out the disabled collider.
  rt.setPhysics(makeBulletPhysics(rt));
  EXPECT_EQ(names(rt.physics()->overlapSphere({0, 0, 0}, 1)), (std::vector<std::string>{"Crate"}));
  rt.setPhysics(makeBulletPhysics(rt));
  crate.getComponent<RigidBody>()->velocity = {1, 0, 0};
  // 50 frames of 0.02 s at 1 unit a second make 1 unit. A body still tied to the replaced world
  // would stay at 0.
  rt.runFrames(50, 0.02);
  EXPECT_NEAR(crate.transform().position().x, 1.0f, 1e-4f) << "the body is simulated by the new world";
}

TEST(PhysicsQueryTest, BadFieldValuesAreReportedWithTheObjectAndStillMakeAShape) {
  PhysicsScene s;
  s.sphere("Pebble", {0, 0, 0}, -1.0f);
  s.box("Sheet", {5, 0, 0}, {2, 0, 2});
  EXPECT_TRUE(s.rt.log().contains("warning: SphereCollider on /Pebble: radius -1 must be above 0"));
  EXPECT_TRUE(s.rt.log().contains("warning: BoxCollider on /Sheet: size [2, 0, 2] must be above 0 on every axis"));
  s.steps(1);
  // The sheet has no thickness, yet after a step it is still found at its centre, so the bad size
  // did not cost it its shape.
  EXPECT_EQ(names(s.rt.physics()->overlapSphere({5, 0, 0}, 0.1f)), (std::vector<std::string>{"Sheet"}));

  auto& odd = s.rt.scene().createObject("Odd");
  odd.transform().setPosition({-5, 0, 0});
  auto& hull = odd.addComponent<HullCollider>();
  hull.setEnabled(false);  // a shape is read as the collider is enabled
  hull.primitive = "torus";
  hull.setEnabled(true);
  EXPECT_TRUE(s.rt.log().contains(
      "warning: HullCollider on /Odd: primitive \"torus\" is not a solid shape (one of cube, sphere, capsule, "
      "cylinder, cone, wheel, bevelcube, wedge, taper); using a cube"));
  s.steps(1);
  // The fallback cube reaches 0.5 from its centre, so a tiny probe 0.45 up lies inside it.
  EXPECT_EQ(names(s.rt.physics()->overlapSphere({-5, 0.45f, 0}, 0.01f)), (std::vector<std::string>{"Odd"}));
}

// A house's pitched roof: a wedge under a building scaled unevenly, as the city builds it, its
// far half turned round. A ray from above meets each slope where it is drawn.
TEST(PhysicsQueryTest, AHullIsSolidWhereItsShapeIsDrawnAtTheObjectsScale) {
  PhysicsScene s;
  SceneObject& house = s.rt.scene().createObject("House");
  house.transform().setPosition({0, 5, 0});
  house.transform().setLocalScale({10, 10, 12});
  auto roof = [&](const char* name, float z, float turn) {
    SceneObject& half = s.rt.scene().createObject(name, &house);
    // In world units the half is centred at y = 5 + 6.5 = 11.5 and is 3 high, so it spans y 10 to
    // 13. It is 6 deep and centred 3 to one side, so it spans z 0 to 6 or -6 to 0.
    half.transform().setLocalPosition({0, 0.65f, z});
    half.transform().setLocalScale({1, 0.3f, 0.5f});
    half.transform().setLocalRotation(eulerDegrees({0, turn, 0}));
    half.addComponent<HullCollider>().primitive = "wedge";
  };
  roof("Front", 0.25f, 0);
  // Without the half turn this slope would rise away from the ridge, and the ray at z = -5.5 would
  // meet it at 12.75 instead of 10.25.
  roof("Back", -0.25f, 180);
  s.steps(1);
  // The roof rises from the eaves (y 10 at z = +-6) to the ridge (y 13 at z = 0).
  const struct { float z; float top; } along[] = {{5.0f, 10.5f}, {3.0f, 11.5f}, {0.5f, 12.75f}, {-3.0f, 11.5f}, {-5.5f, 10.25f}};
  for (const auto& at : along) {
    // The slope drops 3 over 6 units, so at z = 5 the top is 13 - 2.5 = 10.5. A box around the
    // wedge would answer 13 everywhere.
    const auto hit = s.rt.physics()->raycast({2, 20, at.z}, {0, -1, 0}, 30);
    ASSERT_TRUE(hit) << "z " << at.z;
    EXPECT_NEAR(20.0f - hit->distance, at.top, 0.05f) << "z " << at.z;
  }
  // Past the eaves the ray goes by.
  EXPECT_FALSE(s.rt.physics()->raycast({2, 20, 6.5f}, {0, -1, 0}, 30));
}

}  // namespace
}  // namespace sky::test
