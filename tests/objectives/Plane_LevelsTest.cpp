#include "objectives/Plane_Levels.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "tests/support/TriggerRig.h"

namespace sky {
namespace {

// The hero with Plane_Levels, the level as it starts: only the first pick-up volume open, the
// waiting people visible, the carried and delivered people and the panel hidden.
class Plane_LevelsTest : public ::testing::Test, public test::TriggerRig {
 protected:
  Plane_LevelsTest() {
    add("Hero", "Player");
    at("Hero").getComponent<Collider>()->isTrigger = false;
    planes = &at("Hero").addComponent<Plane_Levels>();
    struct Placed {
      const char* name;
      const char* tag;
      bool active;
      ObjectRef Plane_Levels::*field;
    };
    const Placed layout[] = {
        {"FPickGril", "", true, &Plane_Levels::FPickGril},
        {"FPickCube", "Player11", true, &Plane_Levels::FPickCube},
        {"FDropGrilCube", "Player12", false, &Plane_Levels::FDropGrilCube},
        {"FDropGril", "", false, &Plane_Levels::FDropGril},
        {"SPickGril", "", true, &Plane_Levels::SPickGril},
        {"SPickCube", "Player13", false, &Plane_Levels::SPickCube},
        {"SDropCube", "Player14", false, &Plane_Levels::SDropCube},
        {"SDropGirl", "", false, &Plane_Levels::SDropGirl},
        {"TPickGril", "", true, &Plane_Levels::TPickGril},
        {"TPickCube", "Player15", false, &Plane_Levels::TPickCube},
        {"TDropCube", "Player16", false, &Plane_Levels::TDropCube},
        {"TDropGirl", "", false, &Plane_Levels::TDropGirl},
        {"Player1Rescue", "", false, &Plane_Levels::Player1Rescue},
        {"Player2Rescue", "", false, &Plane_Levels::Player2Rescue},
        {"Player3Rescue", "", false, &Plane_Levels::Player3Rescue},
        {"Complete_Penal", "", false, &Plane_Levels::Complete_Penal},
    };
    for (const auto& p : layout) planes->*p.field = add(p.name, p.tag, p.active).ref();
    rt.frame(kFrame);
  }
  void arrive(const char* volume) { enter("Hero", volume); }

  Plane_Levels* planes = nullptr;
};

TEST_F(Plane_LevelsTest, ThreeRescuesChainThenTimeFreezesAndThePanelFollows) {
  rt.store().setInt("Levels", 6);
  rt.store().setInt("Secore", 50);

  arrive("FPickCube");
  EXPECT_TRUE(active("Player1Rescue")) << "the first pick-up swaps at once";
  EXPECT_FALSE(active("FPickGril"));
  seconds(1.98);
  EXPECT_TRUE(active("FPickCube"));
  seconds(0.02);
  EXPECT_FALSE(active("FPickCube"));
  EXPECT_TRUE(active("FDropGrilCube"));

  arrive("FDropGrilCube");
  seconds(2);
  EXPECT_FALSE(active("FDropGrilCube"));
  EXPECT_TRUE(active("FDropGril"));
  EXPECT_TRUE(active("SPickCube"));
  EXPECT_FALSE(active("Player1Rescue"));

  arrive("SPickCube");
  EXPECT_TRUE(active("SPickGril")) << "later pick-ups swap only after their wait";
  EXPECT_FALSE(active("Player2Rescue"));
  seconds(2);
  EXPECT_FALSE(active("SPickCube"));
  EXPECT_FALSE(active("SPickGril"));
  EXPECT_TRUE(active("SDropCube"));
  EXPECT_TRUE(active("Player2Rescue"));

  arrive("SDropCube");
  seconds(2);
  EXPECT_FALSE(active("SDropCube"));
  EXPECT_TRUE(active("SDropGirl"));
  EXPECT_TRUE(active("TPickCube"));
  EXPECT_FALSE(active("Player2Rescue"));

  arrive("TPickCube");
  seconds(2);
  EXPECT_FALSE(active("TPickCube"));
  EXPECT_FALSE(active("TPickGril"));
  EXPECT_TRUE(active("TDropCube"));
  EXPECT_TRUE(active("Player3Rescue"));
  EXPECT_TRUE(logged().empty());

  arrive("TDropCube");
  EXPECT_EQ(logged(), std::vector<std::string>{"a = 6"});
  EXPECT_EQ(pref("Unlock"), 6) << "recorded at arrival";
  EXPECT_EQ(planes->a, 6);
  EXPECT_TRUE(active("Player3Rescue")) << "set down only after the wait";
  seconds(2);
  EXPECT_FALSE(active("Player3Rescue"));
  EXPECT_TRUE(active("TDropGirl"));
  EXPECT_FALSE(active("TDropCube"));
  EXPECT_EQ(rt.time().timeScale(), 0.0f);
  EXPECT_EQ(rt.audio().masterVolume(), 0.0f);

  // Frozen: the panel and the +300 follow 2 s later on the player's clock.
  seconds(1.9);
  EXPECT_FALSE(active("Complete_Penal"));
  EXPECT_EQ(pref("Secore"), 50);
  seconds(0.2);
  EXPECT_TRUE(active("Complete_Penal"));
  EXPECT_EQ(pref("Secore"), 350);
  EXPECT_EQ(rt.time().timeScale(), 0.0f) << "the freeze stays";
  EXPECT_EQ(rt.audio().masterVolume(), 0.0f) << "and so does the mute";
}

TEST_F(Plane_LevelsTest, OnlyItsOwnStageTagsCount) {
  std::map<std::string, bool> before;
  auto snapshot = [this] {
    std::map<std::string, bool> s;
    for (const char* n : {"FPickGril", "FPickCube", "Player1Rescue", "SPickCube", "TDropCube", "Complete_Penal"})
      s[n] = active(n);
    return s;
  };
  before = snapshot();
  add("Other", "Untagged");
  for (const char* tag : {"Player", "Player1", "Player6", "Player8", "Player10", "Player17", "Player21",
                          "player11", "InjuredFinish", "Arrow", "fire"}) {
    at("Other").setTag(tag);
    arrive("Other");
    EXPECT_EQ(planes->runningSequences(), 0u) << tag;
  }
  seconds(3);
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(logged().empty());
}

TEST_F(Plane_LevelsTest, OutOfOrderAndRepeatedEntriesEachRunTheirRow) {
  at("TPickCube").setActive(true);
  arrive("TPickCube");  // the third person first: no check of earlier stages
  seconds(1);
  arrive("TPickCube");  // left and re-entered within the wait: a second run
  EXPECT_EQ(planes->runningSequences(), 2u);
  seconds(1);
  EXPECT_TRUE(active("Player3Rescue"));
  EXPECT_TRUE(active("TDropCube"));
  EXPECT_TRUE(active("FPickCube")) << "the first stage is untouched";
  seconds(1);
  EXPECT_EQ(planes->runningSequences(), 0u);
}

TEST_F(Plane_LevelsTest, LevelOutsideOneToTenIsLoggedAndNotStored) {
  struct Case {
    bool present;
    int levels;
    const char* logged;
    int unlock;  // "Unlock" held 3 before
  };
  const Case cases[] = {{false, 0, "a = 0", 3}, {true, 11, "a = 11", 3}, {true, -2, "a = -2", 3}, {true, 10, "a = 10", 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    rt.log().clear();
    rt.store().setInt("Unlock", 3);
    rt.store().setInt("Levels", c.present ? c.levels : 0);
    at("TDropCube").setActive(true);
    arrive("TDropCube");
    EXPECT_EQ(logged(), std::vector<std::string>{c.logged});
    EXPECT_EQ(pref("Unlock"), c.unlock);
    seconds(2);
    rt.time().setTimeScale(1.0f);
    seconds(2);
  }
  EXPECT_EQ(pref("Secore"), 1200) << "the score is paid whatever the level";
}

}  // namespace
}  // namespace sky
