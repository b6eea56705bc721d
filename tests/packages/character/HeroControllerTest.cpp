/*
 * Drives the hero's controller through the animator's "kick" flag and through damage, then reads
 * the results from the foes, the camera, the behaviour manager and the scene. Kicks are timed in
 * 0.02 s frames, so the tests count hits by how long the flag is held. The death tests also
 * replace the static end-of-life routine, and they put the previous one back at the end because it
 * is shared by all controllers.
 */
#include "packages/character/HeroController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "tests/packages/character/FightRig.h"

namespace sky {
namespace {

using test::FightRig;

float healthOf(EnemyAI& e) { return e.object().getComponent<Health>()->currentHealth; }

TEST(HeroControllerTest, AKickHitsWhatIsInReachInFrontOrBesideButNotBehind) {
  FightRig r;  // the hero faces +Z
  auto& front = r.enemy("Front", {0.3f, 0, 1.3f});
  auto& side = r.enemy("Side", {-1.3f, 0, -0.1f});
  // About 1.24 from the hero, nearer than the front enemy at about 1.33, so it is spared for its
  // direction and not for its distance.
  auto& behind = r.enemy("Behind", {0.3f, 0, -1.2f});
  auto& far = r.enemy("Far", {0, 0, 4});
  for (EnemyAI* e : {&front, &side, &behind, &far}) e->sightRange = 0;  // standing still
  r.seconds(0.1);

  r.kickFor(0.1);
  EXPECT_FLOAT_EQ(healthOf(front), 60 - r.controller->kickDamage);
  EXPECT_FLOAT_EQ(healthOf(side), 60 - r.controller->kickDamage);
  EXPECT_FLOAT_EQ(healthOf(behind), 60);
  EXPECT_FLOAT_EQ(healthOf(far), 60);
  EXPECT_NE(r.camera->lockOnTarget.get(), nullptr) << "the camera locks on to one hit";
  EXPECT_FALSE(r.animator->isTriggerSet("hit")) << "the hero itself was not hit";
}

TEST(HeroControllerTest, AKickThatLandsLeavesSparksOnEachFoeForAWhileAndAMissNone) {
  FightRig r;  // the hero faces +Z
  // The template is a factory that returns a detached object; its name is what the search below
  // goes by.
  r.controller->kickSparks = std::make_shared<Template>("Sparks", [](Scene& scene) { return scene.createDetached("Sparks"); });
  r.controller->kickSparksFor = 0.3f;
  auto& front = r.enemy("Front", {0, 0, 1.4f});
  auto& side = r.enemy("Side", {-1.3f, 0, 0});
  for (EnemyAI* e : {&front, &side}) e->sightRange = 0;
  r.seconds(0.1);
  const glm::vec3 hero = r.controller->transform().position();
  // Looks through the scene's root objects, so a burst parented to a foe would not be found.
  const auto sparks = [&r] {
    std::vector<glm::vec3> at;
    for (const auto& o : r.world.rt.scene().roots())
      if (o->name() == "Sparks") at.push_back(o->transform().position());
    return at;
  };

  // The hold and the release take about 0.06 s, well under the 0.3 s the sparks last, so both
  // bursts are still there to be examined.
  r.kickFor(0.04);
  const std::vector<glm::vec3> bursts = sparks();
  ASSERT_EQ(bursts.size(), 2u);
  for (const glm::vec3& p : bursts) {
    // The order of the bursts is not assumed: each is matched with the nearer of the two foes.
    const glm::vec3 foe = glm::distance(p, front.transform().position()) < glm::distance(p, side.transform().position())
                              ? front.transform().position()
                              : side.transform().position();
    EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(foe.x, foe.z)), 0.5f) << "at the foe";
    // Height is left out of this comparison, so it shows just that the burst lies on the near side
    // of the foe.
    EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(hero.x, hero.z)),
              glm::distance(glm::vec2(foe.x, foe.z), glm::vec2(hero.x, hero.z)))
        << "on its side towards the hero";
    EXPECT_NEAR(p.y, foe.y + 1.0f, 1e-3f) << "where a kick meets";
  }
  r.seconds(0.4);
  EXPECT_TRUE(sparks().empty()) << "gone after kickSparksFor";

  // With both foes inactive nothing is left to hit, while the template stays set, so a missing
  // burst comes from the miss itself.
  for (EnemyAI* e : {&front, &side}) e->object().setActive(false);
  r.seconds(0.6);
  r.kickFor(0.04);
  EXPECT_TRUE(sparks().empty()) << "a kick that misses throws none";
}

TEST(HeroControllerTest, HoldingKicksEveryIntervalAndAFlightRequestWaitsForTheKick) {
  FightRig r;
  // Health of 1000 lets it outlast all four kicks, so the damage can be counted exactly.
  auto& dummy = r.enemy("Dummy", {0, 0, 1.3f}, 1000);
  dummy.sightRange = 0;
  r.seconds(0.1);

  r.animator->setBool("kick", true);
  r.world.rt.frame(0.02);
  EXPECT_EQ(r.manager->temporaryLock, r.controller->kickLock);
  r.requestToggle();
  // About 0.22 s into the hold, before the second kick at 0.5 s, the request has to be still
  // pending.
  r.seconds(0.2);
  EXPECT_FALSE(r.flight->flying) << "waits while the kick holds the lock";
  r.seconds(0.86);  // held a little over 1 s: kicks at 0, 0.5 and 1.0 s
  r.animator->setBool("kick", false);
  // Long enough for the last kick's lock to run out, after which the waiting request is served
  // without being made again.
  r.seconds(0.6);
  EXPECT_FLOAT_EQ(healthOf(dummy), 1000 - 3 * r.controller->kickDamage);
  EXPECT_EQ(r.manager->temporaryLock, 0);
  EXPECT_TRUE(r.flight->flying) << "served once the kick let go";

  r.kickFor(0.04);  // a fresh press kicks at once
  EXPECT_FLOAT_EQ(healthOf(dummy), 1000 - 4 * r.controller->kickDamage);
}

// Stands in for a game's end-of-life routine. The count is static because record() has no instance
// to keep it in, so a test sets it to zero before use.
struct EndOfLifeCalls {
  static inline int count = 0;
  static void record(HeroController&) { ++count; }
};

TEST(HeroControllerTest, DeathShowsTheTextDropsWeaponsAndRunsTheEndOfLifeAfterTheDelay) {
  for (bool hooked : {true, false}) {
    SCOPED_TRACE(hooked ? "with the game's routine" : "without one");
    const auto previous = HeroController::endOfLifeRoutine;
    HeroController::endOfLifeRoutine = hooked ? &EndOfLifeCalls::record : nullptr;
    EndOfLifeCalls::count = 0;
    FightRig r;
    auto& thug = r.enemy("Thug", {0, 0, 5});
    thug.attackDamage = 50;  // two hits, a second apart
    // Set beforehand so that the check after death shows a lock-on being cleared, not one that
    // never existed.
    r.camera->lockOnTarget = thug.object().ref();
    // The limit of 500 frames, 10 s of game time, ends the loop if the hero never dies.
    int frames = 0;
    while (!r.controller->dead() && frames++ < 500) r.world.rt.frame(0.02);
    ASSERT_TRUE(r.controller->dead());
    EXPECT_EQ(r.health->currentHealth, 0);
    EXPECT_EQ(r.deadText->text, "You are Dead!");
    EXPECT_TRUE(r.deadText->object().activeSelf());
    EXPECT_FALSE(r.weapon->activeSelf());
    EXPECT_FALSE(r.camera->lockOnTarget);
    EXPECT_TRUE(r.manager->isOverriding()) << "a dead hero does not move or take off";

    // Counts failed scene loads in the log: rfind with position 0 matches a line's beginning
    // alone, and the comparison adds 1 or 0.
    const auto restarts = [&] {
      int n = 0;
      for (const auto& line : r.world.rt.log().lines()) n += line.rfind("error: cannot load scene", 0) == 0;
      return n;
    };
    // Stops 0.1 s short of the delay; the 0.2 s that follows ends 0.1 s beyond it, so the ending
    // is pinned to that window.
    r.seconds(r.controller->respawnDelay - 0.1);
    EXPECT_EQ(EndOfLifeCalls::count, 0);
    EXPECT_EQ(restarts(), 0);
    r.seconds(0.2);
    EXPECT_EQ(EndOfLifeCalls::count, hooked ? 1 : 0);
    // This test scene has no file, so the restart only shows as a failed load.
    EXPECT_EQ(restarts(), hooked ? 0 : 1) << "without the game's routine the scene restarts";
    r.seconds(5);
    // The sum fits both passes, since one of the two counts stays at zero, and it would exceed 1
    // if the ending repeated.
    EXPECT_EQ(EndOfLifeCalls::count + restarts(), 1) << "once";
    HeroController::endOfLifeRoutine = previous;
  }
}

TEST(HeroControllerTest, WithAHeroTemplateItRespawnsInsteadOfEndingLife) {
  const auto previous = HeroController::endOfLifeRoutine;
  HeroController::endOfLifeRoutine = &EndOfLifeCalls::record;
  EndOfLifeCalls::count = 0;
  FightRig r;
  auto& point = r.world.rt.scene().createObject("RespawnPoint");
  // Far from the old hero near the origin, so the position checked below tells the two apart.
  point.transform().setPosition({20, 0, 20});
  r.controller->heroTemplate = std::make_shared<Template>("Hero", [](Scene& s) {
    auto o = s.createDetached("Hero");
    // The lookup by tag below finds the new hero through this.
    o->setTag("Player");
    return o;
  });
  r.controller->respawnPoint = point.ref();
  r.health->takeDamage(500);
  r.seconds(r.controller->respawnDelay + 0.1);
  EXPECT_EQ(EndOfLifeCalls::count, 0);
  // A respawn must not ask for a scene load either, or the new hero would be lost with the scene.
  EXPECT_FALSE(r.world.rt.scenes().request().has_value());
  SceneObject* hero = r.world.rt.scene().findWithTag("Player");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->transform().position(), glm::vec3(20, 0, 20)) << "the new hero, at the respawn point";
  EXPECT_FALSE(r.deadText->object().activeSelf());
  HeroController::endOfLifeRoutine = previous;
}

}  // namespace
}  // namespace sky
