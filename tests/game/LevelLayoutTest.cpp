// The shipped gameplay scene, level by level, begun as a player begins it (Skip, then OK): at
// the level's start nothing lies in any trigger volume of the level or the city, so no stage,
// gate or goal reports a visit nobody made.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/store/StoredSettings.h"
#include "game/GameSetup.h"
#include "mission/Instruction.h"
#include "mission/Level_Manager.h"
#include "packages/paths/PathMover.h"

namespace sky {

// Notes whatever enters or stays in its object's trigger, by path, leaving out the colliders of
// the moving thing it belongs to (a car's catch volume around the car's own body).
class TriggerWitness : public Component {
  SKY_COMPONENT(TriggerWitness)
 public:
  std::vector<std::string>* journal = nullptr;
  void onTriggerEnter(Collider& other) override { note(other); }
  void onTriggerStay(Collider& other) override { note(other); }

 private:
  void note(Collider& other) {
    const SceneObject* own = &object();
    while (own->parent() != nullptr && own->getComponent<PathMover>() == nullptr) own = own->parent();
    if (own->getComponent<PathMover>() == nullptr) own = &object();
    for (const SceneObject* o = &other.object(); o != nullptr; o = o->parent())
      if (o == own) return;
    const std::string line = object().path() + " touched by " + other.object().path();
    if (std::find(journal->begin(), journal->end(), line) == journal->end()) journal->push_back(line);
  }
};

SKY_DESCRIBE(TriggerWitness, d) { (void)d; }

namespace {

void recordTriggers(SceneObject& o, std::vector<std::string>& journal) {
  for (const auto& c : o.components())
    if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->isTrigger) {
      o.addComponent<TriggerWitness>().journal = &journal;
      break;
    }
  for (const auto& child : o.children()) recordTriggers(*child, journal);
}

class LevelLayoutTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelLayoutTest, NothingLiesInATriggerVolumeAtTheStart) {
  const int level = GetParam();
  resetClassWideState();
  std::vector<std::string> journal;  // outlives the runtime, which may still report into it
  Runtime rt;
  rt.log().setEcho(false);
  setUpGame(rt, GameOptions{defaultContentDir(), std::nullopt, false});
  ASSERT_NE(rt.physics(), nullptr);
  rt.store().setInt("Levels", level);
  ASSERT_TRUE(rt.loadNow("Gameplay")) << (rt.log().lines().empty() ? "" : rt.log().lines().back());
  rt.runFrames(1);  // the level manager builds the city as it starts
  // The level's content and the city; the hero's own bolt is parked at the origin by design.
  for (const char* root : {"/Gameplay", "/Environment"}) {
    SceneObject* found = rt.scene().findPath(root);
    ASSERT_NE(found, nullptr) << root;
    recordTriggers(*found, journal);
  }

  Level_Manager::instance->SkipScene();
  rt.runFrames(1);
  Instruction::instance->InstructionOk();
  // A trigger already touched when it was recorded says so in its stay calls.
  rt.runFrames(10);
  EXPECT_EQ(journal, std::vector<std::string>{}) << "level " << level;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLayoutTest, ::testing::Range(1, 11),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

}  // namespace
}  // namespace sky
