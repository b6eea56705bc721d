/*
 * Checks how a stored number becomes an index into a list of a given length. A number from 0 to
 * count - 1 is returned silently, another one gives entry 0 with a log line, and an empty list
 * gives no index at all.
 */
#include "progress/StoredIndex.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/StoredSettings.h"

namespace sky {
namespace {

TEST(StoredIndexTest, AValueOutsideTheListPicksTheFirstEntryAndSaysSo) {
  struct Case {
    std::int32_t stored;
    std::size_t count;
    std::optional<std::size_t> index;
    const char* line;  // nullptr: nothing logged
  };
  constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t bottom = std::numeric_limits<std::int32_t>::min();
  // With three entries 2 is the last valid index and 3 the first invalid one. The extreme values
  // catch a narrowing or sign mistake when the number is compared with an unsigned count.
  const Case cases[] = {
      {0, 3, 0, nullptr},
      {2, 3, 2, nullptr},
      {3, 3, 0, "stored \"SelectedCar\" = 3 is outside 0..2: using entry 0"},
      {-1, 3, 0, "stored \"SelectedCar\" = -1 is outside 0..2: using entry 0"},
      {top, 1, 0, "stored \"SelectedCar\" = 2147483647 is outside 0..0: using entry 0"},
      {bottom, 4, 0, "stored \"SelectedCar\" = -2147483648 is outside 0..3: using entry 0"},
      {0, 0, std::nullopt, "stored \"SelectedCar\" = 0 has no list entry to choose: the list is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " of " + std::to_string(c.count));
    // A new log for each row lets the whole log be compared with one line.
    Log log;
    log.setEcho(false);
    auto store = StoredSettings::inMemory(log);
    store->setInt("SelectedCar", c.stored);
    EXPECT_EQ(storedIndex(*store, log, "SelectedCar", c.count), c.index);
    if (c.line == nullptr) {
      EXPECT_TRUE(log.lines().empty());
    } else {
      EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
    }
  }
}

}  // namespace
}  // namespace sky
