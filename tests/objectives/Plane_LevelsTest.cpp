/*
 * Checks the three-stage rescue that Plane_Levels runs from the hero's trigger entries: pick-ups
 * are tagged Player11, 13 and 15, drop-offs Player12, 14 and 16. An entry starts a sequence that
 * swaps objects and opens the next volume after 2 s. The last drop-off logs and records the level
 * on arrival, stops time 2 s later, and pays and shows the panel after 2 s more on the player's
 * clock. The component picks the row by tag alone, so the tests can enter volumes in any order or
 * under foreign tags.
 */
#include "objectives/Plane_Levels.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "tests/support/LevelChain.h"

namespace sky {
namespace {

using test::ChainStep;
using Lines = std::vector<std::string>;

// The hero with Plane_Levels, the level as it starts: only the first pick-up volume open, the
// waiting people visible, the carried and delivered people and the panel hidden.
class Plane_LevelsTest : public ::testing::Test, public test::TriggerRig {
 protected:
  Plane_LevelsTest() {
    add("Hero", "Player");
    // The flag is cleared for the hero alone; the volumes added below keep what the rig gave them.
    at("Hero").getComponent<Collider>()->isTrigger = false;
    planes = &at("Hero").addComponent<Plane_Levels>();
    struct Placed {
      const char* name;
      const char* tag;
      bool active;
      ObjectRef Plane_Levels::*field;
    };
    // Object names repeat the field names, so the tests can use either. A tag is given only to the
    // six volumes, since it is the tag that selects the stage; the people and the panel have none.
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
    // The references are filled in before the first frame, so the component does not start with
    // empty ones.
    for (const auto& p : layout) planes->*p.field = add(p.name, p.tag, p.active).ref();
    rt.frame(kFrame);
  }
  void arrive(const char* volume) { enter("Hero", volume); }

  Plane_Levels* planes = nullptr;
};

// Level 6: three people picked up and dropped off, then time freezes and the panel follows on
// the player's clock.
const std::vector<ChainStep> kThreeRescues = {
    {.entered = "Player11", .on = {"Player1Rescue"}, .off = {"FPickGril"},
     .why = "the first pick-up swaps at once"},
    {.wait = 1.98, .on = {"FPickCube"}},
    {.wait = 0.02, .on = {"FDropGrilCube"}, .off = {"FPickCube"}},
    {.entered = "Player12", .wait = 2, .on = {"FDropGril", "SPickCube"}, .off = {"FDropGrilCube", "Player1Rescue"}},
    {.entered = "Player13", .on = {"SPickGril"}, .off = {"Player2Rescue"},
     .why = "later pick-ups swap only after their wait"},
    {.wait = 2, .on = {"SDropCube", "Player2Rescue"}, .off = {"SPickCube", "SPickGril"}},
    {.entered = "Player14", .wait = 2, .on = {"SDropGirl", "TPickCube"}, .off = {"SDropCube", "Player2Rescue"}},
    {.entered = "Player15", .wait = 2, .on = {"TDropCube", "Player3Rescue"}, .off = {"TPickCube", "TPickGril"},
     .logged = Lines{}},
    {.entered = "Player16", .on = {"Player3Rescue"}, .stored = {{"Unlock", 6}},
     .logged = Lines{"a = 6"}, .why = "recorded at arrival, set down only after the wait"},
    {.wait = 2, .on = {"TDropGirl"}, .off = {"Player3Rescue", "TDropCube"}, .frozen = true},
    {.wait = 1.9, .off = {"Complete_Penal"}, .stored = {{"Secore", 50}}},
    {.wait = 0.2, .on = {"Complete_Penal"}, .stored = {{"Secore", 350}},
     .frozen = true, .why = "the freeze and the mute stay"},
};

// The waits of successive rows add up: 1.98 s and then 0.02 s bracket the first 2 s wait to the
// frame. In the last two rows time already stands still, so the panel's 1.9 s and 0.2 s can pass
// only in unscaled time. "Secore" starts at 50 and not 0, so the final 350 shows that the 300 is
// added and does not replace what was there.
TEST_F(Plane_LevelsTest, ThreeRescuesChainThenTimeFreezesAndThePanelFollows) {
  rt.store().setInt("Levels", 6);
  rt.store().setInt("Secore", 50);
  test::playChain(*this, "Hero", kThreeRescues);
  EXPECT_EQ(planes->a, 6);
}

TEST_F(Plane_LevelsTest, OnlyItsOwnStageTagsCount) {
  std::map<std::string, bool> before;
  // Takes in objects that start visible and objects that start hidden, so a stray swap in either
  // direction changes the map.
  auto snapshot = [this] {
    std::map<std::string, bool> s;
    for (const char* n : {"FPickGril", "FPickCube", "Player1Rescue", "SPickCube", "TDropCube", "Complete_Penal"})
      s[n] = active(n);
    return s;
  };
  before = snapshot();
  add("Other", "Untagged");
  // Near misses on purpose: Player1 is a prefix of the real tags, Player10 and Player17 lie just
  // outside 11 to 16, and player11 differs only in case.
  for (const char* tag : {"Player", "Player1", "Player6", "Player8", "Player10", "Player17", "Player21",
                          "player11", "InjuredFinish", "Arrow", "fire"}) {
    at("Other").setTag(tag);
    arrive("Other");
    // Checked right after the entry, so a sequence that did start is pinned to the tag that caused
    // it. The 3 s after the loop then outlast the 2 s wait.
    EXPECT_EQ(planes->runningSequences(), 0u) << tag;
  }
  seconds(3);
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(logged().empty());
}

TEST_F(Plane_LevelsTest, OutOfOrderAndRepeatedEntriesEachRunTheirRow) {
  // Opened by hand, as in normal play this volume appears only after the second drop-off.
  at("TPickCube").setActive(true);
  arrive("TPickCube");  // the third person first: no check of earlier stages
  seconds(1);
  arrive("TPickCube");  // left and re-entered within the wait: a second run
  EXPECT_EQ(planes->runningSequences(), 2u);
  // The first run has now had its 2 s and made its swap, while the second is only 1 s in. The last
  // second below lets that one finish as well.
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
  // 0, -2 and 11 lie outside the range and must leave the earlier 3 in place; 10 is the upper end
  // and is still recorded.
  const Case cases[] = {{false, 0, "a = 0", 3}, {true, 11, "a = 11", 3}, {true, -2, "a = -2", 3}, {true, 10, "a = 10", 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    // Cleared for each round, because the check below compares the whole log with this round's
    // single line.
    rt.log().clear();
    rt.store().setInt("Unlock", 3);
    rt.store().setInt("Levels", c.present ? c.levels : 0);
    // Hidden at the start, and hidden again by each drop-off that completes, so every round has to
    // open it.
    at("TDropCube").setActive(true);
    arrive("TDropCube");
    EXPECT_EQ(logged(), std::vector<std::string>{c.logged});
    EXPECT_EQ(pref("Unlock"), c.unlock);
    seconds(2);
    // The 2 s before this end with time stopped. It is set running for the next round; the panel's
    // own 2 s would pass either way.
    rt.time().setTimeScale(1.0f);
    seconds(2);
  }
  // Four rounds of 300 each, three of them at levels that were not recorded.
  EXPECT_EQ(pref("Secore"), 1200) << "the score is paid whatever the level";
}

}  // namespace
}  // namespace sky
