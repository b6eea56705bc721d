/*
 * Checks the rescue levels that Level5Complete runs from the hero, choosing what to do by the tag
 * of the volume he enters. The fixture places the objects of both layouts and wires them to the
 * component. Two tables of steps, played by test::playChain, walk each layout from first pick-up
 * to panel; the other tests enter single volumes and let time pass with seconds(). The order of
 * stages rests on which volumes are active, not on a check in the component, so a test can open a
 * late volume and start there. Results show in the active flags, the store, the log, the time
 * scale and the volume.
 */
#include "objectives/Level5Complete.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/audio/AudioMixer.h"
#include "tests/support/LevelChain.h"

namespace sky {
namespace {

using test::ChainStep;
using Lines = std::vector<std::string>;

// The hero with Level5Complete and both layouts, built as a level starts: only the first
// pick-up volume of each layout active, waiting people visible, everything else hidden.
class Level5CompleteTest : public ::testing::Test, public test::TriggerRig {
 protected:
  Level5CompleteTest() {
    add("Hero", "Player");
    // The component sits on the hero here, so he is the solid body and the volumes he walks into
    // are the triggers.
    at("Hero").getComponent<Collider>()->isTrigger = false;
    rescue = &at("Hero").addComponent<Level5Complete>();
    struct Placed {
      const char* name;
      const char* tag;
      bool active;
      // A pointer to member lets one row carry both the object and the field that refers to it.
      // Object and field share a name, so the step tables can speak of either.
      ObjectRef Level5Complete::*field;
    };
    // The tags choose the row that runs. "Player1" to "Player8" go through the first layout in
    // order, odd for a pick-up and even for a drop-off; "Player21" to "Player24" do the same for
    // the second. Changing a tag here cuts the volume off from its stage.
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
    for (const auto& p : layout) {
      rescue->*p.field = add(p.name, p.tag, p.active).ref();
      names.push_back(p.name);
    }
    // The failure volume: tagged, and not one of the component's references.
    add("FailVolume", "Player9");
    // Added by hand because the volume has no row in the table; without it snapshot() would miss
    // this object.
    names.push_back("FailVolume");
    rt.frame(kFrame);
  }

  // Takes the state of every placed object, so that two snapshots can be compared to show that
  // nothing at all was switched.
  std::map<std::string, bool> snapshot() {
    std::map<std::string, bool> s;
    for (const auto& name : names) s[name] = active(name);
    return s;
  }
  // The hero meets the volume; physics would tell it in the next fixed step.
  void arrive(const char* volume) { enter("Hero", volume); }

  Level5Complete* rescue = nullptr;
  std::vector<std::string> names;
};

// Levels 2 and 3: four people, each picked up and dropped off, then the panel.
const std::vector<ChainStep> kFourPeople = {
    {.entered = "Player1", .on = {"Player1Rescue", "FPickCube"}, .off = {"FPickGril"},
     .why = "the first pick-up swaps at once"},
    {.wait = 1.98, .on = {"FPickCube"}, .why = "not before 2 s"},
    {.wait = 0.02, .on = {"FDropGrilCube"}, .off = {"FPickCube"}},
    {.entered = "Player2", .wait = 2, .on = {"FDropGril", "SPickCube"}, .off = {"FDropGrilCube", "Player1Rescue"}},
    {.entered = "Player3", .on = {"SPickGril"}, .why = "later pick-ups swap only after the wait"},
    {.wait = 2, .on = {"SDropCube", "Player2Rescue"}, .off = {"SPickCube", "SPickGril"}},
    {.entered = "Player4", .wait = 2, .on = {"SDropGirl", "TPickCube"}, .off = {"SDropCube", "Player2Rescue"}},
    {.entered = "Player5", .wait = 2, .on = {"TDropCube", "Player3Rescue"}, .off = {"TPickCube", "TPickGril"}},
    {.entered = "Player6", .wait = 2, .on = {"LPickCube", "TDropGirl"}, .off = {"Player3Rescue", "TDropCube"}},
    {.entered = "Player7", .wait = 2, .on = {"Player4Rescue", "LDropCube"}, .off = {"LPickGril", "LPickCube"},
     .logged = Lines{}},
    {.entered = "Player8", .on = {"LDropGirl"}, .off = {"Player4Rescue", "LDropCube"},
     .stored = {{"Unlock", 2}, {"Secore", 0}}, .logged = Lines{"a = 2"},
     .why = "at arrival: set down at once, recorded and logged, but no panel yet"},
    {.wait = 2.98, .off = {"Complete_Penal"}, .why = "the last drop-off waits 3 s"},
    {.wait = 0.02, .on = {"Complete_Penal"}, .off = {"failPenal"}, .stored = {{"Secore", 300}},
     .frozen = true},
};

// Seven stages wait 2 s each and the last one 3 s, 17 s of game time in all. The empty log
// expected at "Player7" shows that nothing is recorded before the last drop-off. There the level
// is stored at arrival, while the 300 points come with the panel and the freeze.
TEST_F(Level5CompleteTest, FourPeopleChainToCompletion) {
  rt.store().setInt("Levels", 2);
  test::playChain(*this, "Hero", kFourPeople);
  EXPECT_EQ(rescue->a, 2);
}

// Level 4: two people, then time freezes and the panel follows on the player's clock.
const std::vector<ChainStep> kTwoPeople = {
    {.entered = "Player21", .on = {"SecondLevels_FPick"}},
    {.wait = 2, .on = {"SecondLevels_PlayerGirls", "SecondLevels_FDropCube"},
     .off = {"SecondLevels_FPick", "SecondLevels_FCube"}},
    {.entered = "Player22", .wait = 2, .on = {"SecondLevels_FDropGirl", "SecondLevels_SCube"},
     .off = {"SecondLevels_FDropCube", "SecondLevels_PlayerGirls"}},
    {.entered = "Player23", .wait = 2, .on = {"SecondLevels_PlayerMan", "SecondLevels_SDropCube"},
     .off = {"SecondLevels_SCube", "SecondLevels_SPick"}},
    {.entered = "Player24", .on = {"SecondLevels_PlayerMan"}, .stored = {{"Unlock", 4}},
     .logged = Lines{"a = 4"}, .why = "recorded at arrival"},
    {.wait = 2, .on = {"SecondLevels_SDropMan", "SecondLevels_SDropCube"},
     .off = {"SecondLevels_PlayerMan", "Complete_Penal"}, .frozen = true, .why = "the last volume stays"},
    {.wait = 1.9, .off = {"Complete_Penal"}, .stored = {{"Secore", 1000}},
     .why = "frozen: the panel and the +300 follow 2 s later on the player's clock"},
    {.wait = 0.2, .on = {"Complete_Penal"}, .stored = {{"Secore", 1300}},
     .frozen = true, .why = "the freeze and the mute stay"},
};

TEST_F(Level5CompleteTest, TwoPeopleChainFreezesThenShowsThePanelOnThePlayersClock) {
  rt.store().setInt("Levels", 4);
  // Starts from a score other than zero to show that the reward is added, not written over: 1000
  // becomes 1300. The last 2 s pass while game time stands still, so 1.9 s after the freeze the
  // score is still 1000 and at 2.1 s it is paid.
  rt.store().setInt("Secore", 1000);
  test::playChain(*this, "Hero", kTwoPeople);
}

TEST_F(Level5CompleteTest, EveryLaterEntryIntoTheLastVolumeRunsTheFinishAgain) {
  rt.store().setInt("Levels", 4);
  // Opens the last volume directly, skipping three stages. The finish leaves it active, which is
  // why the hero can enter it again.
  at("SecondLevels_SDropCube").setActive(true);
  arrive("SecondLevels_SDropCube");
  seconds(2);
  // The finish froze time and does not thaw it. The next run begins with a wait in game time,
  // which would never end at a scale of zero.
  rt.time().setTimeScale(1.0f);
  seconds(2);
  EXPECT_EQ(pref("Secore"), 300);

  arrive("SecondLevels_SDropCube");
  // The level is logged at each arrival, before either wait of the second run has passed.
  EXPECT_EQ(logged(), (std::vector<std::string>{"a = 4", "a = 4"}));
  seconds(2);
  EXPECT_EQ(rt.time().timeScale(), 0.0f) << "the new run freezes time again";
  rt.time().setTimeScale(1.0f);
  seconds(2);
  EXPECT_EQ(pref("Secore"), 600) << "and pays its own 300";
}

// The failure uses the same 2 s wait, freeze and mute as a finish, but must leave the store alone:
// "Levels" holds 2 here and "Unlock" still reads 0.
TEST_F(Level5CompleteTest, FailureVolumeShowsTheFailPanelAndRecordsNothing) {
  rt.store().setInt("Levels", 2);
  arrive("FailVolume");
  seconds(1.98);
  EXPECT_FALSE(active("failPenal"));
  seconds(0.02);
  EXPECT_TRUE(active("failPenal"));
  EXPECT_EQ(rt.time().timeScale(), 0.0f);
  EXPECT_EQ(rt.audio().masterVolume(), 0.0f);
  EXPECT_EQ(pref("Unlock"), 0);
  EXPECT_EQ(pref("Secore"), 0);
  EXPECT_FALSE(active("Complete_Penal"));
  EXPECT_TRUE(logged().empty());
}

TEST_F(Level5CompleteTest, OutOfOrderAndRepeatedEntriesEachRunTheirRow) {
  // The third pick-up before anything else: no check that earlier stages are done.
  at("SPickCube").setActive(true);
  arrive("SPickCube");
  seconds(1);
  arrive("SPickCube");  // left and re-entered within the wait: a second, independent run
  // Entries at 0 s and 1 s each start their own run, due at 2 s and 3 s; the second neither
  // restarts nor replaces the first.
  EXPECT_EQ(rescue->runningSequences(), 2u);
  seconds(1);
  EXPECT_FALSE(active("SPickCube"));
  EXPECT_TRUE(active("Player2Rescue"));
  EXPECT_TRUE(active("FPickCube")) << "the first stage is untouched";
  at("SPickCube").setActive(true);  // so the second run's effect shows
  seconds(1);
  EXPECT_FALSE(active("SPickCube"));
  // A run that has ended no longer counts, so zero here means that both are through.
  EXPECT_EQ(rescue->runningSequences(), 0u);
}

TEST_F(Level5CompleteTest, TagsOutsideTheTableDoNothing) {
  const auto before = snapshot();
  // Not added to names, so the new object itself does not make the two snapshots differ.
  add("Other", "Untagged");
  // Near misses of real tags: numbers just past each range, another case and a trailing space. A
  // match by prefix, or one that ignored case, would let some of them through.
  for (const char* tag : {"Player", "Player10", "Player25", "player1", "Player1 ", "InjuredFinish", "Untagged"}) {
    at("Other").setTag(tag);
    arrive("Other");
    EXPECT_EQ(rescue->runningSequences(), 0u) << tag;
  }
  // Outlasts the longest row, the 2 s + 2 s that end the second layout, so a late effect would
  // show as well.
  seconds(5);
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(logged().empty());
  EXPECT_EQ(rt.time().timeScale(), 1.0f);
}

// The flag separates a missing "Levels" key from a stored 0; both are expected to log 0 and to
// leave "Unlock" alone.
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
  // None of the cases has 7 as its level, so a 7 afterwards can only mean that "Unlock" was not
  // written.
  rt.store().setInt("Unlock", 7);
  if (c.present) rt.store().setInt("Levels", c.levels);
  // Sets up the last drop-off of the first layout without playing the seven stages before it.
  at("LDropCube").setActive(true);
  at("Player4Rescue").setActive(true);
  arrive("LDropCube");
  EXPECT_EQ(logged(), std::vector<std::string>{c.logged});
  EXPECT_EQ(pref("Unlock"), c.unlockAfter);
  // The full wait of the last drop-off, after which the score is paid even where the level was not
  // stored.
  seconds(3);
  EXPECT_EQ(pref("Secore"), 300) << "the score is paid whatever the level";
}

// The cases sit on both sides of the limits: 1 and 10 are stored, while 0, 11 and -1 are not. The
// names become part of the test names, where GoogleTest takes no spaces or dashes and no
// duplicates.
INSTANTIATE_TEST_SUITE_P(Cases, Level5CompleteLevels,
                         ::testing::Values(LevelsCase{"absent", false, 0, "a = 0", 7},
                                           LevelsCase{"zero", true, 0, "a = 0", 7},
                                           LevelsCase{"first", true, 1, "a = 1", 1},
                                           LevelsCase{"last", true, 10, "a = 10", 10},
                                           LevelsCase{"pastTheLast", true, 11, "a = 11", 7},
                                           LevelsCase{"negative", true, -1, "a = -1", 7}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Level5CompleteTest, CountdownFreezeMidWaitHoldsThePendingStep) {
  arrive("FPickCube");
  seconds(1);
  rt.time().setTimeScale(0.0f);  // the countdown ran out elsewhere
  // Ten frozen seconds do not count, so the step is still 1 s short of its 2 s when time runs
  // again.
  seconds(10);
  EXPECT_TRUE(active("FPickCube"));
  rt.time().setTimeScale(1.0f);
  seconds(1);
  EXPECT_FALSE(active("FPickCube"));
}

TEST_F(Level5CompleteTest, AMissingReferenceIsReportedNotFatal) {
  // Cleared after the fixture has wired everything, so this is the only reference missing from the
  // row.
  rescue->Player1Rescue = nullptr;
  arrive("FPickCube");
  // Stops the test when the count is wrong, because the next line reads the first entry. The error
  // is expected during the entry itself, before any time passes.
  ASSERT_EQ(logged().size(), 1u);
  EXPECT_EQ(logged()[0], "error: Level5Complete on /Level/Hero, in onTriggerEnter: reference is not set");
  // Outlasts the row's 2 s wait, so the check below also covers anything the row might still have
  // done later.
  seconds(3);
  EXPECT_TRUE(active("FPickGril")) << "the row stopped at the missing reference";
}

}  // namespace
}  // namespace sky
