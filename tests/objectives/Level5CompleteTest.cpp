#include "objectives/Level5Complete.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/audio/AudioMixer.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ContactQueue.h"
#include "engine/store/StoredSettings.h"

namespace sky {
namespace {

// The hero with Level5Complete and both layouts, built as a level starts: only the first
// pick-up volume of each layout active, waiting people visible, everything else hidden.
class Level5CompleteTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.02;  // one fixed step a frame: a contact lands in the next frame

  Level5CompleteTest() {
    rt.log().setEcho(false);
    auto& hero = rt.scene().createObject("Hero");
    hero.setTag("Player");
    heroCollider = &hero.addComponent<CapsuleCollider>();
    auto& level = rt.scene().createObject("Level");

    struct Placed {
      const char* name;
      const char* tag;
      bool active;
      ObjectRef Level5Complete::*field;
    };
    const Placed layout[] = {
        {"FPickGril", "", true, &Level5Complete::FPickGril},
        {"FPickCube", "Player1", true, &Level5Complete::FPickCube},
        {"FDropGrilCube", "Player2", false, &Level5Complete::FDropGrilCube},
        {"FDropGril", "", false, &Level5Complete::FDropGril},
        {"SPickGril", "", true, &Level5Complete::SPickGril},
        {"SPickCube", "Player3", false, &Level5Complete::SPickCube},
        {"SDropCube", "Player4", false, &Level5Complete::SDropCube},
        {"SDropGirl", "", false, &Level5Complete::SDropGirl},
        {"TPickGril", "", true, &Level5Complete::TPickGril},
        {"TPickCube", "Player5", false, &Level5Complete::TPickCube},
        {"TDropCube", "Player6", false, &Level5Complete::TDropCube},
        {"TDropGirl", "", false, &Level5Complete::TDropGirl},
        {"LPickGril", "", true, &Level5Complete::LPickGril},
        {"LPickCube", "Player7", false, &Level5Complete::LPickCube},
        {"LDropCube", "Player8", false, &Level5Complete::LDropCube},
        {"LDropGirl", "", false, &Level5Complete::LDropGirl},
        {"Player1Rescue", "", false, &Level5Complete::Player1Rescue},
        {"Player2Rescue", "", false, &Level5Complete::Player2Rescue},
        {"Player3Rescue", "", false, &Level5Complete::Player3Rescue},
        {"Player4Rescue", "", false, &Level5Complete::Player4Rescue},
        {"Complete_Penal", "", false, &Level5Complete::Complete_Penal},
        {"failPenal", "", false, &Level5Complete::failPenal},
        {"SecondLevels_FPick", "", true, &Level5Complete::SecondLevels_FPick},
        {"SecondLevels_SPick", "", true, &Level5Complete::SecondLevels_SPick},
        {"SecondLevels_FCube", "Player21", true, &Level5Complete::SecondLevels_FCube},
        {"SecondLevels_SCube", "Player23", false, &Level5Complete::SecondLevels_SCube},
        {"SecondLevels_PlayerGirls", "", false, &Level5Complete::SecondLevels_PlayerGirls},
        {"SecondLevels_PlayerMan", "", false, &Level5Complete::SecondLevels_PlayerMan},
        {"SecondLevels_FDropCube", "Player22", false, &Level5Complete::SecondLevels_FDropCube},
        {"SecondLevels_SDropCube", "Player24", false, &Level5Complete::SecondLevels_SDropCube},
        {"SecondLevels_FDropGirl", "", false, &Level5Complete::SecondLevels_FDropGirl},
        {"SecondLevels_SDropMan", "", false, &Level5Complete::SecondLevels_SDropMan},
    };
    rescue = &hero.addComponent<Level5Complete>();
    for (const auto& s : layout) {
      auto& o = level.createChild(s.name);
      if (*s.tag) {
        o.setTag(s.tag);
        o.addComponent<BoxCollider>().isTrigger = true;
      }
      o.setActive(s.active);
      rescue->*s.field = o.ref();
      objects[s.name] = &o;
    }
    // The failure volume: tagged, and not one of the component's references.
    auto& fail = level.createChild("FailVolume");
    fail.setTag("Player9");
    fail.addComponent<BoxCollider>().isTrigger = true;
    objects["FailVolume"] = &fail;
    rt.frame(kFrame);
  }

  bool active(const char* name) { return objects.at(name)->activeSelf(); }
  std::map<std::string, bool> snapshot() {
    std::map<std::string, bool> s;
    for (auto& [name, o] : objects) s[name] = o->activeSelf();
    return s;
  }
  // The hero meets the volume; physics would tell it in the next fixed step.
  void enter(const char* volume) {
    rt.contacts().push(ContactKind::TriggerEnter, *heroCollider, *objects.at(volume)->getComponent<Collider>());
    rt.frame(kFrame);
  }
  void seconds(double s) { rt.runFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }
  int pref(const char* key) { return rt.store().getInt(key); }

  Runtime rt;
  Collider* heroCollider = nullptr;
  Level5Complete* rescue = nullptr;
  std::map<std::string, SceneObject*> objects;
};

TEST_F(Level5CompleteTest, FourPeopleChainToCompletion) {
  rt.store().setInt("Levels", 2);

  enter("FPickCube");
  EXPECT_TRUE(active("Player1Rescue")) << "the first pick-up swaps at once";
  EXPECT_FALSE(active("FPickGril"));
  EXPECT_TRUE(active("FPickCube"));
  seconds(1.98);
  EXPECT_TRUE(active("FPickCube")) << "not before 2 s";
  seconds(0.02);
  EXPECT_FALSE(active("FPickCube"));
  EXPECT_TRUE(active("FDropGrilCube"));

  enter("FDropGrilCube");
  seconds(2);
  EXPECT_FALSE(active("FDropGrilCube"));
  EXPECT_TRUE(active("FDropGril"));
  EXPECT_TRUE(active("SPickCube"));
  EXPECT_FALSE(active("Player1Rescue"));

  enter("SPickCube");
  EXPECT_TRUE(active("SPickGril")) << "later pick-ups swap only after the wait";
  seconds(2);
  EXPECT_FALSE(active("SPickCube"));
  EXPECT_FALSE(active("SPickGril"));
  EXPECT_TRUE(active("SDropCube"));
  EXPECT_TRUE(active("Player2Rescue"));

  enter("SDropCube");
  seconds(2);
  EXPECT_FALSE(active("SDropCube"));
  EXPECT_TRUE(active("SDropGirl"));
  EXPECT_TRUE(active("TPickCube"));
  EXPECT_FALSE(active("Player2Rescue"));

  enter("TPickCube");
  seconds(2);
  EXPECT_FALSE(active("TPickCube"));
  EXPECT_FALSE(active("TPickGril"));
  EXPECT_TRUE(active("TDropCube"));
  EXPECT_TRUE(active("Player3Rescue"));

  enter("TDropCube");
  seconds(2);
  EXPECT_FALSE(active("Player3Rescue"));
  EXPECT_TRUE(active("LPickCube"));
  EXPECT_TRUE(active("TDropGirl"));
  EXPECT_FALSE(active("TDropCube"));

  enter("LPickCube");
  seconds(2);
  EXPECT_TRUE(active("Player4Rescue"));
  EXPECT_TRUE(active("LDropCube"));
  EXPECT_FALSE(active("LPickGril"));
  EXPECT_FALSE(active("LPickCube"));
  EXPECT_TRUE(rt.log().lines().empty());

  enter("LDropCube");
  // At arrival: set down at once, recorded and logged, but no panel yet.
  EXPECT_FALSE(active("Player4Rescue"));
  EXPECT_TRUE(active("LDropGirl"));
  EXPECT_FALSE(active("LDropCube"));
  EXPECT_EQ(rt.log().lines(), std::vector<std::string>{"a = 2"});
  EXPECT_EQ(pref("Unlock"), 2);
  EXPECT_EQ(rescue->a, 2);
  EXPECT_EQ(pref("Secore"), 0);
  seconds(2.98);
  EXPECT_FALSE(active("Complete_Penal")) << "the last drop-off waits 3 s";
  seconds(0.02);
  EXPECT_TRUE(active("Complete_Penal"));
  EXPECT_EQ(rt.time().timeScale(), 0.0f);
  EXPECT_EQ(rt.audio().masterVolume(), 0.0f);
  EXPECT_EQ(pref("Secore"), 300);
  EXPECT_FALSE(active("failPenal"));
}

TEST_F(Level5CompleteTest, TwoPeopleChainFreezesThenShowsThePanelOnThePlayersClock) {
  rt.store().setInt("Levels", 4);
  rt.store().setInt("Secore", 1000);

  enter("SecondLevels_FCube");
  EXPECT_TRUE(active("SecondLevels_FPick"));
  seconds(2);
  EXPECT_FALSE(active("SecondLevels_FPick"));
  EXPECT_TRUE(active("SecondLevels_PlayerGirls"));
  EXPECT_FALSE(active("SecondLevels_FCube"));
  EXPECT_TRUE(active("SecondLevels_FDropCube"));

  enter("SecondLevels_FDropCube");
  seconds(2);
  EXPECT_FALSE(active("SecondLevels_FDropCube"));
  EXPECT_TRUE(active("SecondLevels_FDropGirl"));
  EXPECT_FALSE(active("SecondLevels_PlayerGirls"));
  EXPECT_TRUE(active("SecondLevels_SCube"));

  enter("SecondLevels_SCube");
  seconds(2);
  EXPECT_FALSE(active("SecondLevels_SCube"));
  EXPECT_FALSE(active("SecondLevels_SPick"));
  EXPECT_TRUE(active("SecondLevels_PlayerMan"));
  EXPECT_TRUE(active("SecondLevels_SDropCube"));

  enter("SecondLevels_SDropCube");
  EXPECT_EQ(rt.log().lines(), std::vector<std::string>{"a = 4"});
  EXPECT_EQ(pref("Unlock"), 4) << "recorded at arrival";
  EXPECT_TRUE(active("SecondLevels_PlayerMan"));
  seconds(2);
  EXPECT_FALSE(active("SecondLevels_PlayerMan"));
  EXPECT_TRUE(active("SecondLevels_SDropMan"));
  EXPECT_TRUE(active("SecondLevels_SDropCube")) << "this volume stays";
  EXPECT_EQ(rt.time().timeScale(), 0.0f);
  EXPECT_EQ(rt.audio().masterVolume(), 0.0f);
  EXPECT_FALSE(active("Complete_Penal"));

  // Frozen: the panel and the +300 follow 2 s later on the player's clock, time still frozen.
  seconds(1.9);
  EXPECT_FALSE(active("Complete_Penal"));
  EXPECT_EQ(pref("Secore"), 1000);
  seconds(0.2);
  EXPECT_TRUE(active("Complete_Penal"));
  EXPECT_EQ(pref("Secore"), 1300);
  EXPECT_EQ(rt.time().timeScale(), 0.0f) << "the freeze stays";
  EXPECT_EQ(rt.audio().masterVolume(), 0.0f) << "and so does the mute";
}

TEST_F(Level5CompleteTest, EveryLaterEntryIntoTheLastVolumeRunsTheFinishAgain) {
  rt.store().setInt("Levels", 4);
  objects.at("SecondLevels_SDropCube")->setActive(true);
  enter("SecondLevels_SDropCube");
  seconds(2);
  rt.time().setTimeScale(1.0f);
  seconds(2);
  EXPECT_EQ(pref("Secore"), 300);

  enter("SecondLevels_SDropCube");
  EXPECT_EQ(rt.log().lines(), (std::vector<std::string>{"a = 4", "a = 4"}));
  seconds(2);
  EXPECT_EQ(rt.time().timeScale(), 0.0f) << "the new run freezes time again";
  rt.time().setTimeScale(1.0f);
  seconds(2);
  EXPECT_EQ(pref("Secore"), 600) << "and pays its own 300";
}

TEST_F(Level5CompleteTest, FailureVolumeShowsTheFailPanelAndRecordsNothing) {
  rt.store().setInt("Levels", 2);
  enter("FailVolume");
  seconds(1.98);
  EXPECT_FALSE(active("failPenal"));
  seconds(0.02);
  EXPECT_TRUE(active("failPenal"));
  EXPECT_EQ(rt.time().timeScale(), 0.0f);
  EXPECT_EQ(rt.audio().masterVolume(), 0.0f);
  EXPECT_EQ(pref("Unlock"), 0);
  EXPECT_EQ(pref("Secore"), 0);
  EXPECT_FALSE(active("Complete_Penal"));
  EXPECT_TRUE(rt.log().lines().empty());
}

TEST_F(Level5CompleteTest, OutOfOrderAndRepeatedEntriesEachRunTheirRow) {
  // The third pick-up before anything else: no check that earlier stages are done.
  objects.at("SPickCube")->setActive(true);
  enter("SPickCube");
  seconds(1);
  enter("SPickCube");  // left and re-entered within the wait: a second, independent run
  EXPECT_EQ(rescue->runningSequences(), 2u);
  seconds(1);
  EXPECT_FALSE(active("SPickCube"));
  EXPECT_TRUE(active("Player2Rescue"));
  EXPECT_TRUE(active("FPickCube")) << "the first stage is untouched";
  objects.at("SPickCube")->setActive(true);  // so the second run's effect shows
  seconds(1);
  EXPECT_FALSE(active("SPickCube"));
  EXPECT_EQ(rescue->runningSequences(), 0u);
}

TEST_F(Level5CompleteTest, TagsOutsideTheTableDoNothing) {
  const auto before = snapshot();
  auto& other = rt.scene().createObject("Other");
  auto& otherCollider = other.addComponent<BoxCollider>();
  for (const char* tag : {"Player", "Player10", "Player25", "player1", "Player1 ", "InjuredFinish", "Untagged"}) {
    other.setTag(tag);
    rt.contacts().push(ContactKind::TriggerEnter, *heroCollider, otherCollider);
    rt.frame(kFrame);
    EXPECT_EQ(rescue->runningSequences(), 0u) << tag;
  }
  seconds(5);
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(rt.log().lines().empty());
  EXPECT_EQ(rt.time().timeScale(), 1.0f);
}

struct LevelsCase {
  const char* name;
  bool present;
  int levels;
  const char* logged;
  int unlockAfter;  // with "Unlock" holding 7 before
};

class Level5CompleteLevels : public Level5CompleteTest, public ::testing::WithParamInterface<LevelsCase> {};

TEST_P(Level5CompleteLevels, LoggedAlwaysStoredOnlyForRealLevels) {
  const auto c = GetParam();
  rt.store().setInt("Unlock", 7);
  if (c.present) rt.store().setInt("Levels", c.levels);
  objects.at("LDropCube")->setActive(true);
  objects.at("Player4Rescue")->setActive(true);
  enter("LDropCube");
  EXPECT_EQ(rt.log().lines(), std::vector<std::string>{c.logged});
  EXPECT_EQ(pref("Unlock"), c.unlockAfter);
  seconds(3);
  EXPECT_EQ(pref("Secore"), 300) << "the score is paid whatever the level";
}

INSTANTIATE_TEST_SUITE_P(Cases, Level5CompleteLevels,
                         ::testing::Values(LevelsCase{"absent", false, 0, "a = 0", 7},
                                           LevelsCase{"zero", true, 0, "a = 0", 7},
                                           LevelsCase{"first", true, 1, "a = 1", 1},
                                           LevelsCase{"last", true, 10, "a = 10", 10},
                                           LevelsCase{"pastTheLast", true, 11, "a = 11", 7},
                                           LevelsCase{"negative", true, -1, "a = -1", 7}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Level5CompleteTest, CountdownFreezeMidWaitHoldsThePendingStep) {
  enter("FPickCube");
  seconds(1);
  rt.time().setTimeScale(0.0f);  // the countdown ran out elsewhere
  seconds(10);
  EXPECT_TRUE(active("FPickCube"));
  rt.time().setTimeScale(1.0f);
  seconds(1);
  EXPECT_FALSE(active("FPickCube"));
}

TEST_F(Level5CompleteTest, AMissingReferenceIsReportedNotFatal) {
  rescue->Player1Rescue = nullptr;
  enter("FPickCube");
  ASSERT_EQ(rt.log().lines().size(), 1u);
  EXPECT_EQ(rt.log().lines()[0], "error: Level5Complete on /Hero, in onTriggerEnter: reference is not set");
  seconds(3);
  EXPECT_TRUE(active("FPickGril")) << "the row stopped at the missing reference";
}

}  // namespace
}  // namespace sky
