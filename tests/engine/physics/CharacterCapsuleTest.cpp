/*
 * Drives a CharacterCapsule against boxes in a Bullet world and checks where its feet end and what
 * its moves report. The fixture builds a flat ground and a hero; a test adds its obstacle, then
 * calls walk, which feeds gravity into move step after step, or calls move directly. Expected
 * positions are the sum of the steps, cut short where a face is in the way by the radius and the
 * skin width. The last two tests leave the fixture: one moves without a physics world, the other
 * reads the physics types' fields from the component registry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/trigonometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace sky::test {
namespace {

// A hero 2 tall and 1 wide, its object's origin at its feet, on ground whose top is y = 0.
struct CharacterCapsuleTest : ::testing::Test {
  CharacterCapsuleTest() {
    s.box("Ground", {0, -0.5f, 0}, {8, 1, 8});
    // Built detached so that the capsule has its size before attach makes it live. It starts 0.05
    // above the ground and settles in the first steps of a walk.
    auto tree = s.rt.scene().createDetached("Hero");
    tree->transform().setPosition({0, 0.05f, 0});
    hero = &tree->addComponent<CharacterCapsule>();
    hero->radius = 0.5f;
    hero->height = 2.0f;
    hero->center = {0, 1, 0};
    s.rt.scene().attach(std::move(tree));
  }
  glm::vec3 feet() const { return hero->transform().position(); }
  // Moves as a game would each fixed step: the walk plus what gravity has built up.
  CharacterMove walk(const glm::vec3& perStep, int steps) {
    CharacterMove last;
    for (int i = 0; i < steps; ++i) {
      // In the air the fall speed grows by 0.196 a step; after a grounded move it is 0 again. It
      // lives in the fixture, so a second walk carries on a fall the first one began.
      fall = last.grounded ? 0.0f : fall - 9.81f * 0.02f;
      // At least 0.5 units a second downward, 0.01 a step, goes into the move even on the ground;
      // without it a level walk would have no downward part to meet the ground with.
      last = hero->move(perStep + glm::vec3(0, std::min(fall, -0.5f) * 0.02f, 0));
      // Gathered over all steps, since the returned move tells only of the last one.
      sides = sides || last.sides;
    }
    return last;
  }

  PhysicsScene s;
  CharacterCapsule* hero = nullptr;
  float fall = 0.0f;
  bool sides = false;
};

TEST_F(CharacterCapsuleTest, WalksOnTheGroundAndStaysOnIt) {
  const CharacterMove m = walk({0.05f, 0, 0.025f}, 40);
  EXPECT_TRUE(m.grounded);
  EXPECT_FALSE(sides);
  EXPECT_NEAR(feet().x, 2.0f, 1e-3f);
  EXPECT_NEAR(feet().z, 1.0f, 1e-3f);
  EXPECT_NEAR(feet().y, hero->skinWidth, 0.01f);
  EXPECT_TRUE(hero->isGrounded());
}

TEST_F(CharacterCapsuleTest, SlidesAlongAWallInsteadOfStopping) {
  s.box("Wall", {2, 1, 0}, {1, 2, 8});  // its face at x = 1.5
  const CharacterMove m = walk({0.05f, 0, 0.05f}, 50);
  EXPECT_TRUE(sides);
  EXPECT_TRUE(m.grounded);
  // The blocked x part ends at the face less radius and skin, while 50 steps of 0.05 still carry z
  // to 2.5.
  EXPECT_NEAR(feet().x, 1.5f - 0.5f - hero->skinWidth, 0.01f) << "stopped a skin short of the wall";
  EXPECT_NEAR(feet().z, 2.5f, 0.05f) << "kept the part of the walk along the wall";
  EXPECT_NEAR(feet().y, hero->skinWidth, 0.01f) << "did not climb the wall";
}

struct Curb {
  const char* name;
  float height;
  bool onTop;
};

class CurbTest : public CharacterCapsuleTest, public ::testing::WithParamInterface<Curb> {};

TEST_P(CurbTest, StepsOntoALowCurbAndIsStoppedByAHighOne) {
  const float h = GetParam().height;
  // Half the height as the centre puts the curb's bottom on the ground. Fifty steps of 0.05 make
  // 2.5, the middle of its top, which runs from x = 1 to 4.
  s.box("Curb", {2.5f, h / 2, 0}, {3, h, 4});  // its near side at x = 1
  const CharacterMove m = walk({0.05f, 0, 0}, 50);
  EXPECT_TRUE(m.grounded);
  if (GetParam().onTop) {
    EXPECT_NEAR(feet().x, 2.5f, 1e-3f);
    EXPECT_NEAR(feet().y, h + hero->skinWidth, 0.01f);
    EXPECT_FALSE(sides);
  } else {
    EXPECT_NEAR(feet().x, 1.0f - 0.5f - hero->skinWidth, 0.02f);
    EXPECT_NEAR(feet().y, hero->skinWidth, 0.01f);
    EXPECT_TRUE(sides);
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, CurbTest,
                         ::testing::Values(Curb{"Climbs10cm", 0.1f, true}, Curb{"Climbs25cm", 0.25f, true},
                                           Curb{"StoppedBy45cm", 0.45f, false}, Curb{"StoppedBy1m", 1.0f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// A street's kerb: a strip as thin as a step is high, met square on or at a slant, at a walk.
class KerbTest : public CharacterCapsuleTest, public ::testing::WithParamInterface<float> {};

TEST_P(KerbTest, WalksOverAThinKerbAtAnyAngle) {
  // A unit box scaled, as the city's kerbs are: long, so the physics' margin rounds its edge.
  s.box("Kerb", {1.15f, 0.125f, 0}, {1, 1, 1}).transform().setLocalScale({0.3f, 0.25f, 118});  // x 1 to 1.3
  hero->radius = 0.4f;
  const float a = glm::radians(GetParam());
  // The walk is 3.6 units long. At 55 degrees that leaves 3.6 * 0.574 = 2.07 along x, still beyond
  // the 1.7 at which the capsule has wholly cleared the kerb.
  walk(glm::vec3(std::cos(a), 0, std::sin(a)) * 0.06f, 60);
  EXPECT_GT(feet().x, 1.3f + 0.4f) << "stuck at the kerb's foot, at x = " << feet().x;
  EXPECT_NEAR(feet().y, hero->skinWidth, 0.01f) << "down on the far side";
}

INSTANTIATE_TEST_SUITE_P(Angles, KerbTest, ::testing::Values(0.0f, 30.0f, 55.0f),
                         [](const auto& p) { return "At" + std::to_string(static_cast<int>(p.param)) + "Degrees"; });

TEST_F(CharacterCapsuleTest, FallsOffALedgeWithGravityAndLandsBelow) {
  s.box("Below", {7, -3.5f, 0}, {6, 1, 8});  // top at y = -3
  // The ground ends at x = 4; the rounded bottom rolls over the edge.
  CharacterMove m = walk({0.1f, 0, 0}, 70);
  EXPECT_FALSE(m.grounded);
  EXPECT_LT(feet().y, -0.5f);
  EXPECT_GT(feet().y, -3.0f);
  // The first walk ended in mid-air at x = 70 * 0.1 = 7. This one adds nothing sideways, so the
  // hero lands straight below.
  m = walk({0, 0, 0}, 60);
  EXPECT_TRUE(m.grounded);
  EXPECT_NEAR(feet().y, -3.0f + hero->skinWidth, 0.01f);
  EXPECT_NEAR(feet().x, 7.0f, 0.01f);
}

TEST_F(CharacterCapsuleTest, BumpsItsHeadOnACeiling) {
  s.box("Ceiling", {0, 3, 0}, {4, 1, 4});  // underside at y = 2.5
  // The head starts at 2.05, so an unblocked move would carry it to 3.05.
  const CharacterMove m = hero->move({0, 1, 0});
  EXPECT_TRUE(m.above);
  EXPECT_NEAR(feet().y + 2.0f, 2.5f - hero->skinWidth, 0.01f);
}

TEST_F(CharacterCapsuleTest, IsPushedOutOfWhatACodeMoveLeftItIn) {
  s.box("Pillar", {1, 1, 0}, {1, 2, 1});  // faces at x = 0.5 and 1.5
  hero->transform().setPosition({0.2f, 0.05f, 0});  // its side 0.2 deep in the pillar
  // The move has no sideways part, so the change in x comes from the push-out alone.
  hero->move({0, -0.01f, 0});
  EXPECT_LE(feet().x, 0.0f + 1e-3f);
  EXPECT_GT(feet().x, -0.1f);
  const UprightCapsule now{hero->worldCentre(), 0.5f, 2.0f};
  // A zero push-out means that nothing solid overlaps the capsule any more.
  EXPECT_EQ(s.rt.physics()->capsulePushOut(now, &hero->object()), glm::vec3(0.0f));
}

TEST_F(CharacterCapsuleTest, TriggerVolumesSeeTheCharacterWalkIn) {
  s.recorded(s.box("Door", {2, 1.5f, 0}, {1, 2, 2}, true));  // clear of the ground
  s.recorded(hero->object());
  for (int i = 0; i < 40; ++i) {
    hero->move({0.1f, -0.01f, 0});
    // A fixed step after each move lets the trigger report it. The capsule overlaps the door from
    // about x = 1 to 3, some 20 of the 40 steps.
    s.steps(1);
  }
  const auto calls = s.calls();
  ASSERT_GE(calls.size(), 2u);
  // The hero was attached in the fixture, before the door, so it is told first.
  EXPECT_EQ(calls[0], "Hero.enter:Door");
  EXPECT_EQ(calls[1], "Door.enter:Hero");
  EXPECT_EQ(calls.back(), "Door.exit:Hero");
  EXPECT_GT(std::count(calls.begin(), calls.end(), "Door.stay:Hero"), 5);
  EXPECT_NEAR(feet().x, 4.0f, 1e-3f) << "a trigger does not stop it";
}

TEST(CharacterCapsuleNoWorldTest, WithoutAPhysicsWorldAMoveIsAPlainTranslation) {
  Runtime rt;
  auto& o = rt.scene().createObject("Hero");
  auto& c = o.addComponent<CharacterCapsule>();
  const CharacterMove m = c.move({1, -2, 3});
  EXPECT_EQ(o.transform().position(), glm::vec3(1, -2, 3));
  EXPECT_FALSE(m.grounded || m.sides || m.above);
}

TEST(PhysicsDescriptionTest, SceneFilesCanSetEveryPhysicsField) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"BoxCollider", {"isTrigger", "center", "size"}},
      {"SphereCollider", {"isTrigger", "center", "radius"}},
      {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
      {"RigidBody", {"mass", "isKinematic", "useGravity", "velocity"}},
      {"CharacterCapsule", {"center", "radius", "height", "stepOffset", "slopeLimit", "skinWidth"}},
  };
  for (const auto& [type, fields] : expected) {
    const ComponentType* t = ComponentRegistry::instance().find(type);
    ASSERT_NE(t, nullptr) << type;
    std::vector<std::string> names;
    for (const auto& f : t->fields()) names.push_back(f.name);
    // Compared as ordered lists, so a renamed, added, dropped or reordered field fails here.
    EXPECT_EQ(names, fields) << type;
  }
  auto made = ComponentRegistry::instance().find("CharacterCapsule")->create();
  ComponentRegistry::instance().find("CharacterCapsule")->findField("stepOffset")->set(*made, 0.5f);
  EXPECT_EQ(static_cast<CharacterCapsule&>(*made).stepOffset, 0.5f);
}

}  // namespace
}  // namespace sky::test
