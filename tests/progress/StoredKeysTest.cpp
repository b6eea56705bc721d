/*
 * Checks that the per-car key is "Car" plus the index and the per-costume key the bare index,
 * without padding even at two digits.
 */
#include "progress/StoredKeys.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

TEST(StoredKeys, PerCarAndPerCostumeKeysAreTheIndexInDecimal) {
  struct Case {
    int n;
    const char* car;
    const char* costume;
  };
  const Case cases[] = {{0, "Car0", "0"}, {1, "Car1", "1"}, {9, "Car9", "9"}, {12, "Car12", "12"}};
  for (const Case& c : cases) {
    EXPECT_EQ(carKey(c.n), c.car);
    EXPECT_EQ(costumeKey(c.n), c.costume);
  }
}

}  // namespace
}  // namespace sky
