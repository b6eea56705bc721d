/*
 * Checks the finish that starts when the hero enters a zone: objects are swapped and the level is
 * recorded at once, while the panel and the 300 points come after five seconds of game time. The
 * fixture wires the component to named objects, enter() delivers an arrival and seconds() lets
 * time pass. Results are read from the active flags, the store and the log.
 */
#include "objectives/CompleteFinish.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "tests/support/TriggerRig.h"

namespace sky {
namespace {

class CompleteFinishTest : public ::testing::Test, public test::TriggerRig {
 protected:
  CompleteFinishTest() {
    add("Hero", "Player");
    add("Zone", "Untagged");
    finish = &at("Zone").addComponent<CompleteFinish>();
    // Each object starts in the state opposite to the one the finish should leave it in, so every
    // switch can be seen.
    finish->PlayerRescueGirls = add("PlayerRescueGirls", "", true).ref();
    finish->RescueeGirl = add("RescueeGirl", "", false).ref();
    finish->MobileControl = add("MobileControl", "", true).ref();
    finish->PlayerCam = add("PlayerCam", "", true).ref();
    finish->CompleteCam = add("CompleteCam", "", false).ref();
    finish->Complete_Penal = add("Complete_Penal", "", false).ref();
    rt.frame(kFrame);
  }
  CompleteFinish* finish = nullptr;
};

TEST_F(CompleteFinishTest, ArrivalSwapsAtOnceRecordsAtOnceAndPaysAfterFiveSeconds) {
  rt.store().setInt("Levels", 6);
  enter("Hero", "Zone");
  EXPECT_FALSE(active("PlayerRescueGirls"));
  EXPECT_TRUE(active("RescueeGirl"));
  EXPECT_FALSE(active("MobileControl"));
  EXPECT_FALSE(active("PlayerCam"));
  EXPECT_TRUE(active("CompleteCam"));
  EXPECT_EQ(pref("Unlock"), 6);
  EXPECT_EQ(logged(), std::vector<std::string>{"a = 6"});
  EXPECT_EQ(finish->a, 6);

  // The two waits stop just short of five seconds and then reach them, which pins the delay from
  // both sides.
  seconds(4.98);
  EXPECT_FALSE(active("Complete_Penal"));
  seconds(0.02);
  EXPECT_TRUE(active("Complete_Penal"));
  EXPECT_EQ(pref("Secore"), 300);
  EXPECT_EQ(rt.time().timeScale(), 1.0f) << "nothing freezes";
  EXPECT_EQ(rt.audio().masterVolume(), 1.0f);
}

TEST_F(CompleteFinishTest, TwoArrivalsTwoSecondsApartPayTwice) {
  rt.store().setInt("Levels", 8);
  enter("Hero", "Zone");
  seconds(2);
  enter("Hero", "Zone");
  // Arrivals at 0 s and 2 s fall due at 5 s and 7 s. Seven seconds have now passed, so both runs
  // have paid: 2 * 300 = 600.
  seconds(5);
  EXPECT_EQ(pref("Secore"), 600);
  EXPECT_EQ(logged(), (std::vector<std::string>{"a = 8", "a = 8"}));
}

TEST_F(CompleteFinishTest, PauseHoldsTheWaitUntilResume) {
  enter("Hero", "Zone");
  seconds(2);
  rt.time().setTimeScale(0.0f);
  // Frozen time adds nothing to the wait: 2 + 2.98 = 4.98 s is still short, and the last 0.04 s
  // carries it past five.
  seconds(20);
  EXPECT_FALSE(active("Complete_Penal"));
  rt.time().setTimeScale(1.0f);
  seconds(2.98);
  EXPECT_FALSE(active("Complete_Penal"));
  seconds(0.04);
  EXPECT_TRUE(active("Complete_Penal"));
}

}  // namespace
}  // namespace sky
