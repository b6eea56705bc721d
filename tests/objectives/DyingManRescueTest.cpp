// Level9Ist and Level_Complete9 together: the pick-up and the drop point of one rescue.
#include <gtest/gtest.h>

#include "objectives/Level9Ist.h"
#include "objectives/Level_Complete9.h"
#include "tests/support/TriggerRig.h"

namespace sky {
namespace {

// The two components never refer to each other. They meet through shared objects: the pick-up
// switches on the drop point and "PlayerPickMan", and the drop switches "PlayerPickMan" off again.
class DyingManRescueTest : public ::testing::Test, public test::TriggerRig {
 protected:
  DyingManRescueTest() {
    add("Hero", "Player");
    add("Enemy", "Enemy");
    auto& pick = add("Pick", "Untagged").addComponent<Level9Ist>();
    pick.DaiyingMan = add("DaiyingMan", "", true).ref();
    pick.DropPoint = add("DropPoint", "Untagged", false).ref();
    pick.PlayerPickMan = add("PlayerPickMan", "", false).ref();
    // The objects are looked up by name here, so "DropPoint" and "PlayerPickMan" have to be added
    // first. The drop point is still inactive while its fields are set.
    drop = &at("DropPoint").addComponent<Level_Complete9>();
    drop->PlayerDaiyingMan = ref("PlayerPickMan");
    drop->DropDaiyingMan = add("DropDaiyingMan", "", false).ref();
    drop->Complete_Penal = add("Complete_Penal", "", false).ref();
    rt.frame(kFrame);
  }
  Level_Complete9* drop = nullptr;
};

TEST_F(DyingManRescueTest, PickUpThenDropRecordsAtOnceAndFinishesTwoSecondsLater) {
  // Set before the drop, because the level is copied to "Unlock" at the moment of arrival and not
  // when the panel shows.
  rt.store().setInt("Levels", 7);
  enter("Hero", "Pick");
  EXPECT_FALSE(active("DaiyingMan"));
  EXPECT_TRUE(active("DropPoint"));
  EXPECT_TRUE(active("PlayerPickMan"));

  enter("Hero", "DropPoint");
  EXPECT_EQ(pref("Unlock"), 7);
  EXPECT_EQ(drop->a, 7);
  EXPECT_TRUE(logged().empty()) << "this finish logs nothing";
  // Until the two seconds are up the hero still carries the man; the swap, the panel and the score
  // then come together.
  seconds(1.98);
  EXPECT_TRUE(active("PlayerPickMan"));
  EXPECT_FALSE(active("Complete_Penal"));
  seconds(0.02);
  EXPECT_FALSE(active("PlayerPickMan"));
  EXPECT_TRUE(active("DropDaiyingMan"));
  EXPECT_TRUE(active("Complete_Penal"));
  EXPECT_EQ(pref("Secore"), 300);
  EXPECT_EQ(rt.time().timeScale(), 1.0f);
}

TEST_F(DyingManRescueTest, DropWithoutPickUpStillCompletes) {
  rt.store().setInt("Levels", 9);
  // Opened by hand in place of the pick-up. The drop does not ask whether anyone is being carried,
  // and "PlayerPickMan" simply stays off.
  at("DropPoint").setActive(true);
  enter("Hero", "DropPoint");
  seconds(2);
  EXPECT_FALSE(active("PlayerPickMan"));
  EXPECT_TRUE(active("DropDaiyingMan"));
  EXPECT_TRUE(active("Complete_Penal"));
  EXPECT_EQ(pref("Unlock"), 9);
}

TEST_F(DyingManRescueTest, AnythingButTheHeroDoesNothing) {
  // Normally only the pick-up opens this volume. It has to be open here, or the entries below
  // would prove nothing about the tag check.
  at("DropPoint").setActive(true);
  // "Player1" and "player" show that the hero's tag must match as a whole and in case.
  for (const char* tag : {"Enemy", "Player1", "player", "Untagged"}) {
    at("Enemy").setTag(tag);
    enter("Enemy", "Pick");
    enter("Enemy", "DropPoint");
  }
  // Longer than the two-second wait, so a finish started by a wrong tag would have shown its panel
  // by now.
  seconds(3);
  EXPECT_TRUE(active("DaiyingMan"));
  EXPECT_FALSE(active("PlayerPickMan"));
  EXPECT_FALSE(active("Complete_Penal"));
  EXPECT_EQ(pref("Secore"), 0);
}

}  // namespace
}  // namespace sky
