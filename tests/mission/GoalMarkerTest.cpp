/*
 * Checks which goal markers GoalMarker::shownIn gives for a scene, first with hand-made objects
 * and then with the ten real levels. A marker drops out when its object or a parent is inactive,
 * when it is disabled or destroyed, or, for the kind "beat", when the Health beside it is used up.
 * The list has an order, that of becoming active, so the tests compare whole label lists and not
 * sets. Class-wide state is reset before each runtime is set up, as it is shared by the runtimes
 * of one process.
 */
#include "mission/GoalMarker.h"

#include <gtest/gtest.h>

#include "engine/core/ClassWide.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/LevelBench.h"
#include "mission/ArrowController.h"
#include "packages/character/Health.h"

namespace sky {
namespace {

constexpr double kFrame = 0.02;

// Keeps the order of shownIn, so a comparison checks the order as well as the content.
std::vector<std::string> labels(const Scene& scene) {
  std::vector<std::string> out;
  for (GoalMarker* m : GoalMarker::shownIn(scene)) out.push_back(m->label);
  return out;
}

GoalMarker& markerOn(SceneObject& o, const char* label, const char* kind = "reach") {
  auto& m = o.addComponent<GoalMarker>();
  m.label = label;
  m.kind = kind;
  return m;
}

TEST(GoalMarkerTest, ShownExactlyWhileItsObjectIsActiveInTheHierarchy) {
  resetClassWideState();
  Runtime rt;
  rt.log().setEcho(false);
  auto& level = rt.scene().createObject("Level");
  auto& pick = rt.scene().createObject("Pick", &level);
  auto& drop = rt.scene().createObject("Drop", &level);
  drop.setActive(false);
  markerOn(pick, "Girl");
  markerOn(drop, "Hospital");
  EXPECT_EQ(labels(rt.scene()), (std::vector<std::string>{"Girl"}));

  // A stage step as the levels make it: the pick-up goes, the drop-off opens.
  pick.setActive(false);
  drop.setActive(true);
  EXPECT_EQ(labels(rt.scene()), (std::vector<std::string>{"Hospital"}));

  level.setActive(false);
  EXPECT_TRUE(labels(rt.scene()).empty()) << "a parent switched off hides it too";
  level.setActive(true);
  pick.setActive(true);
  // Pick was created first, but Drop came back with the level while Pick was still off, so
  // Hospital leads.
  EXPECT_EQ(labels(rt.scene()), (std::vector<std::string>{"Hospital", "Girl"})) << "in the order they became active";

  drop.getComponent<GoalMarker>()->setEnabled(false);
  EXPECT_EQ(labels(rt.scene()), (std::vector<std::string>{"Girl"})) << "a disabled marker is not shown";

  rt.scene().destroy(pick);
  rt.frame(kFrame);
  EXPECT_TRUE(labels(rt.scene()).empty()) << "a destroyed one leaves the list";
}

TEST(GoalMarkerTest, AnEnemyMarkerGoesWithItsHealthAndKeepsItsIconHeight) {
  resetClassWideState();
  Runtime rt;
  rt.log().setEcho(false);
  auto& goon = rt.scene().createObject("Goon");
  goon.transform().setPosition({4, 0, 9});
  auto& health = goon.addComponent<Health>();
  auto& m = markerOn(goon, "Goon", "beat");
  m.height = 2.5f;
  auto& finish = rt.scene().createObject("Finish");
  markerOn(finish, "Finish").height = 0.0f;  // a reach goal with a Health would still show

  EXPECT_TRUE(m.shown());
  EXPECT_EQ(m.iconPosition(), glm::vec3(4, 2.5f, 9));
  // Leaves 1 point of health; the next blow takes exactly that and lands on 0, the boundary
  // between standing and beaten.
  health.takeDamage(health.maxHealth - 1.0f);
  EXPECT_TRUE(m.shown()) << "hurt but standing";
  health.takeDamage(1.0f);
  EXPECT_FALSE(m.shown()) << "a health of exactly 0 is beaten";
  EXPECT_TRUE(goon.activeInHierarchy()) << "while the beaten enemy stays in the street";
  EXPECT_EQ(labels(rt.scene()), (std::vector<std::string>{"Finish"}));
}

TEST(GoalMarkerTest, ListsOnlyTheMarkersOfTheSceneAsked) {
  // Both runtimes are alive at once, so a lookup that ignored its scene would return A and B
  // together.
  resetClassWideState();
  Runtime first;
  Runtime second;
  first.log().setEcho(false);
  second.log().setEcho(false);
  markerOn(first.scene().createObject("A"), "A");
  markerOn(second.scene().createObject("B"), "B");
  EXPECT_EQ(labels(first.scene()), (std::vector<std::string>{"A"}));
  EXPECT_EQ(labels(second.scene()), (std::vector<std::string>{"B"}));
}

// Each level, started as a player starts it, shows a goal, and the first goal is its own
// level's (the marker sits under that level's content root); the guidance arrow has a
// checkpoint of that level to point at.
TEST(GoalMarkerTest, EveryLevelStartsWithAGoalOfItsOwnMarked) {
  for (int level = 1; level <= 10; ++level) {
    // Every level gets a fresh runtime, and the statics, which outlive the last one, are cleared
    // before it.
    resetClassWideState();
    Runtime rt;
    setUpBenchGame(rt);
    ASSERT_TRUE(startLevelAsPlayer(rt, level)) << "level " << level;
    const std::vector<GoalMarker*> shown = GoalMarker::shownIn(rt.scene());
    ASSERT_FALSE(shown.empty()) << "level " << level;
    // The closing slash matters: without it the prefix for level 1 would also accept paths under
    // L10.
    const std::string root = "/Gameplay/L" + std::to_string(level) + "/";
    for (GoalMarker* m : shown) {
      // rfind with start 0 can match only at the front, so a result of 0 means the path begins
      // with root.
      EXPECT_EQ(m->object().path().rfind(root, 0), 0u) << "level " << level << ": " << m->object().path();
      EXPECT_FALSE(m->label.empty()) << m->object().path();
    }
    const ArrowController* arrow = ArrowController::instance.get().get();
    // An assertion that stops the test, because the pointer is used on the next line.
    ASSERT_NE(arrow, nullptr) << "level " << level;
    const Transform* checkpoint = arrow->GetActiveCheckPoint();
    ASSERT_NE(checkpoint, nullptr) << "level " << level;
    EXPECT_EQ(checkpoint->object().path().rfind(root, 0), 0u) << "level " << level << ": " << checkpoint->object().path();
  }
}

}  // namespace
}  // namespace sky
