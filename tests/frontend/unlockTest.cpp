/*
 * Checks how the level selection's lock icons follow two saved numbers: on its first frame the
 * component raises UnlockStatus to Unlock if that is higher, then hides one icon more than the
 * status. The preferences are therefore written before the first frame runs, and a later change
 * has no effect on the icons already shown.
 */
#include "frontend/unlock.h"

#include "tests/frontend/MenuFixture.h"

namespace sky::test {
namespace {

class unlockTest : public MenuFixture {
 protected:
  static constexpr int kLocks = 10;
  // The level selection with its ten lock icons, as the menu lays it out.
  unlock& build() {
    make("Level_Selection");
    auto& u = objects.at("Level_Selection")->addComponent<unlock>();
    for (int i = 0; i < kLocks; ++i) u.Locks.push_back(make("Lock" + std::to_string(i + 1), true, "Level_Selection").ref());
    return u;
  }
  int hiddenFromTheStart() {
    // Counts the hidden icons up to the first visible one, then expects the rest to be visible, so
    // a gap in the row fails instead of being miscounted.
    int n = 0;
    while (n < kLocks && !active("Lock" + std::to_string(n + 1))) ++n;
    for (int i = n; i < kLocks; ++i) EXPECT_TRUE(active("Lock" + std::to_string(i + 1))) << "lock " << i + 1;
    return n;
  }
};

TEST_F(unlockTest, HidesTheFirstUnlockStatusPlusOneIconsAndKeepsTheHighestLevel) {
  struct Case {
    const char* name;
    int unlockKey;
    int statusBefore;
    int statusAfter;
    int hidden;
  };
  // The hidden count is the status after the start plus one, held to 0..10: status 4 hides 5, 25
  // hides all 10, and -3 gives -2, which hides none.
  const Case cases[] = {
      {"fresh install", 0, 0, 0, 1},
      {"level 4 just completed", 4, 1, 4, 5},
      {"an earlier level replayed", 2, 5, 5, 6},
      {"status at the last icon", 9, 9, 9, 10},
      {"status at the last level", 10, 3, 10, 10},
      {"status beyond the icons", 3, 25, 25, 10},
      {"negative status, nothing hidden", -5, -3, -3, 0},
      {"negative status raised by Unlock", 0, -3, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshScene();
    pref("Unlock", c.unlockKey);
    pref("UnlockStatus", c.statusBefore);
    build();
    rt.frame();
    EXPECT_EQ(pref("UnlockStatus"), c.statusAfter);
    EXPECT_EQ(pref("Unlock"), c.unlockKey) << "unlock only reads it";
    EXPECT_EQ(hiddenFromTheStart(), c.hidden);
  }
}

TEST_F(unlockTest, OnlyHidesIconsAndOnlyWhenItStarts) {
  pref("UnlockStatus", 1);
  build();
  objects.at("Lock1")->setActive(false);
  rt.frame();
  // Lock1 was hidden by hand and the status of 1 hides Lock1 and Lock2: the start does not show an
  // icon again, nor count past one that is hidden already.
  EXPECT_EQ(hiddenFromTheStart(), 2);
  pref("UnlockStatus", 6);
  rt.runFrames(3);
  EXPECT_EQ(hiddenFromTheStart(), 2) << "a later rise waits for the next visit of the menu";
}

}  // namespace
}  // namespace sky::test
