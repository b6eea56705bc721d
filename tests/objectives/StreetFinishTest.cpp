// The street levels' finishes and switches: Level1Complete, level2Complete and Stop.
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "objectives/Level1Complete.h"
#include "objectives/Stop.h"
#include "objectives/level2Complete.h"
#include "tests/support/TrafficRig.h"

namespace sky {
namespace {

// The scene helpers come from the rig. The finish and switch components sit on volumes of their
// own here and not on the hero, so each test adds the component it needs.
class StreetFinishTest : public ::testing::Test, public test::TrafficRig {};

TEST_F(StreetFinishTest, Level1CompleteHaltsTheCarSwitchesCamerasAndPaysWhileTimeRuns) {
  struct Case {
    int levels;
    const char* logged;
    int unlock;  // "Unlock" held 4 before
  };
  // Level 1 replaces the stored 4 with 1: the level is written as it is, even when it is lower
  // than the earlier value. Level 11 is out of range and leaves the 4, though it is logged all the
  // same.
  for (const Case& c : {Case{1, "a = 1", 1}, Case{11, "a = 11", 4}}) {
    SCOPED_TRACE(c.logged);
    // A new rig for each case gives it its own store, log and objects, so "Secore" can be expected
    // at 300 in both.
    test::TrafficRig rig;
    rig.car("ZigCar");
    rig.add("Finish", "Untagged");
    auto& finish = rig.at("Finish").addComponent<Level1Complete>();
    finish.ZigCar = rig.ref("ZigCar");
    finish.ZigCarCharacter = rig.add("ZigCarCharacter", "", false).ref();
    finish.CarCamera = rig.add("CarCamera", "", false).ref();
    finish.Complete_Penal = rig.add("Complete_Penal", "", false).ref();
    finish.PlayerCam = rig.add("PlayerCam").ref();
    finish.MobileControl = rig.add("MobileControl").ref();
    rig.rt.store().setInt("Unlock", 4);
    rig.rt.store().setInt("Levels", c.levels);
    // Gives the car a second to drive, so the halt is tested on a car under way.
    rig.seconds(1);

    rig.enter("Hero", "Finish");
    EXPECT_FALSE(rig.active("MobileControl"));
    EXPECT_FALSE(rig.active("PlayerCam"));
    EXPECT_TRUE(rig.active("ZigCarCharacter"));
    EXPECT_TRUE(rig.active("CarCamera"));
    EXPECT_TRUE(rig.at("ZigCar").getComponent<PathMover>()->paused());
    EXPECT_EQ(rig.logged(), std::vector<std::string>{c.logged});
    EXPECT_EQ(rig.pref("Unlock"), c.unlock);
    EXPECT_EQ(finish.a, c.levels);
    const float carAt = rig.x("ZigCar");
    // 4.98 s and 0.02 s add up to the 5 s wait, with the panel still hidden one frame before the
    // end.
    rig.seconds(4.98);
    EXPECT_FALSE(rig.active("Complete_Penal"));
    rig.seconds(0.02);
    EXPECT_TRUE(rig.active("Complete_Penal"));
    EXPECT_EQ(rig.pref("Secore"), 300);
    // The car has stood still for the whole 5 s although time kept running, so it is the paused
    // mover that holds it.
    EXPECT_FLOAT_EQ(rig.x("ZigCar"), carAt);
    EXPECT_EQ(rig.rt.time().timeScale(), 1.0f);
    EXPECT_EQ(rig.rt.audio().masterVolume(), 1.0f);

    // Works without a reset because this finish leaves time running. The second payment takes 300
    // to 600.
    rig.enter("Hero", "Finish");  // its volume stays: a second arrival pays again
    rig.seconds(5);
    EXPECT_EQ(rig.pref("Secore"), 600);
  }
}

TEST_F(StreetFinishTest, level2CompleteTakesTheGirlAndOpensTheFinishBlockForTheHeroOnly) {
  auto& pick = add("Pick", "Untagged").addComponent<level2Complete>();
  pick.PlayerRescueGirls = add("PlayerRescueGirls", "", false).ref();
  pick.RescueeGirl = add("RescueeGirl").ref();
  pick.MagicRing = add("MagicRing", "", false).ref();
  pick.CompleteBlock = add("CompleteBlock", "", false).ref();
  add("Other", "Player1");
  rt.frame(kFrame);
  // A collider with another tag comes first, while the girl is still there to be taken. After the
  // hero's entry this check could no longer fail.
  enter("Other", "Pick");
  EXPECT_TRUE(active("RescueeGirl"));
  enter("Hero", "Pick");
  EXPECT_FALSE(active("RescueeGirl"));
  EXPECT_TRUE(active("MagicRing"));
  EXPECT_TRUE(active("PlayerRescueGirls"));
  EXPECT_TRUE(active("CompleteBlock"));
  EXPECT_EQ(pref("Unlock"), 0) << "recording belongs to the finish block";
  EXPECT_EQ(logged(), std::vector<std::string>{});
}

TEST_F(StreetFinishTest, StopSwitchesOffBusAndTruckOnlyOnPlayer1) {
  car("Bus");
  car("Truck", 5.0f);
  auto& stop = add("Stop", "Untagged").addComponent<Stop>();
  stop.Bus = ref("Bus");
  stop.Truck = ref("Truck");
  add("Block", "Player");
  rt.frame(kFrame);
  // Here the component is on Stop, and the tag that counts is that of the object it meets.
  enter("Stop", "Hero");
  enter("Stop", "Block");
  EXPECT_TRUE(at("Bus").getComponent<PathMover>()->enabled()) << "the hero's own tag does not stop them";
  at("Block").setTag("Player1");
  enter("Stop", "Block");
  // The mover is disabled here, whereas Level1Complete leaves it enabled and pauses it, so the two
  // need different checks.
  EXPECT_FALSE(at("Bus").getComponent<PathMover>()->enabled());
  EXPECT_FALSE(at("Truck").getComponent<PathMover>()->enabled());
  const float busAt = x("Bus");
  seconds(2);
  EXPECT_FLOAT_EQ(x("Bus"), busAt) << "a switched-off mover stays where it is";
}

TEST_F(StreetFinishTest, AVehicleWithoutAMoverIsReportedByField) {
  auto& stop = add("Stop", "Untagged").addComponent<Stop>();
  // Neither vehicle has a mover, yet one error is expected, for Bus. Handling ends at the first
  // vehicle that lacks one, so Truck is not reported.
  stop.Bus = add("Bus").ref();
  stop.Truck = add("Truck").ref();
  add("Block", "Player1");
  rt.frame(kFrame);
  enter("Stop", "Block");
  EXPECT_EQ(logged(), std::vector<std::string>{
                          "error: Stop on /Level/Stop, in onTriggerEnter: Bus /Level/Bus has no PathMover"});
}

}  // namespace
}  // namespace sky
