/*
 * Checks two rules that work on stored settings: completing a level copies the stored Levels value
 * into Unlock when it lies in 1 to 10, and adding to the score stops at the 32-bit limits. Each
 * test gets its own in-memory store and log from the fixture, sets the starting values, calls the
 * rule and reads the store back.
 */
#include "progress/ProgressRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/StoredSettings.h"
#include "progress/StoredKeys.h"

namespace sky {
namespace {

class ProgressRulesTest : public ::testing::Test {
 protected:
  ProgressRulesTest() { log.setEcho(false); }

  // Must stay above the store, which is created from it: members are initialised in the order of
  // their declaration.
  Log log;
  std::unique_ptr<StoredSettings> store = StoredSettings::inMemory(log);
};

TEST_F(ProgressRulesTest, RecordLevelCompletedStoresOnlyRealLevels) {
  struct Case {
    std::int32_t levels;
    std::int32_t unlockAfter;  // "Unlock" holds 7 before
  };
  // 0 and 11 sit just outside the range, so Unlock keeps its 7, yet the call still returns and
  // logs them.
  const Case cases[] = {{0, 7}, {1, 1}, {10, 10}, {11, 7}, {-1, 7}};
  for (const Case& c : cases) {
    for (const bool logs : {true, false}) {
      SCOPED_TRACE("Levels = " + std::to_string(c.levels) + (logs ? ", logging" : ", silent"));
      store->setInt(keys::Levels, c.levels);
      store->setInt(keys::Unlock, 7);
      log.clear();

      EXPECT_EQ(RecordLevelCompleted(*store, logs ? &log : nullptr), c.levels);

      EXPECT_EQ(store->getInt(keys::Unlock), c.unlockAfter);
      if (logs) {
        EXPECT_EQ(log.lines(), std::vector<std::string>{"a = " + std::to_string(c.levels)});
      } else {
        EXPECT_TRUE(log.lines().empty());
      }
    }
  }
}

TEST_F(ProgressRulesTest, UnlockFollowsTheLastCompletionDownwards) {
  store->setInt(keys::Levels, 5);
  RecordLevelCompleted(*store, nullptr);
  store->setInt(keys::Levels, 2);
  RecordLevelCompleted(*store, nullptr);

  EXPECT_EQ(store->getInt(keys::Unlock), 2);
  EXPECT_EQ(store->getInt(keys::UnlockStatus), 0) << "the highest level is not this rule's";
}

TEST_F(ProgressRulesTest, AddToScoreAccumulatesFromAFreshScore) {
  AddToScore(*store, 300);
  AddToScore(*store, 300);
  AddToScore(*store, 100);
  EXPECT_EQ(store->getInt(keys::Secore), 700);
}

TEST_F(ProgressRulesTest, AddToScoreSaturatesInsteadOfWrapping) {
  struct Case {
    std::int32_t before;
    std::int32_t amount;
    std::int32_t after;
  };
  // The second row would pass the maximum by 200; signed overflow is undefined in C++, so the sum
  // has to stop at the limit.
  const Case cases[] = {
      {-50, 300, 250},  // stored values are not validated, a negative score just grows
      {INT32_MAX - 100, 300, INT32_MAX},
      {INT32_MAX, 300, INT32_MAX},
      {INT32_MIN, -1, INT32_MIN},
  };
  for (const Case& c : cases) {
    store->setInt(keys::Secore, c.before);
    AddToScore(*store, c.amount);
    EXPECT_EQ(store->getInt(keys::Secore), c.after) << c.before << " + " << c.amount;
  }
}

}  // namespace
}  // namespace sky
