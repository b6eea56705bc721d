/*
 * Checks that the table of surface pattern names and the lookup by name agree, with no code used
 * twice.
 */
#include <set>

#include <gtest/gtest.h>

#include "engine/scene/SurfacePattern.h"

namespace sky::test {
namespace {

TEST(SurfacePatternTest, EachNameHasItsOwnCodeAndNoneOfThemIsTheBlobs) {
  std::set<int> codes;
  for (const SurfacePatternName& p : surfacePatterns()) {
    EXPECT_TRUE(codes.insert(static_cast<int>(p.pattern)).second) << p.name << " shares its code";
    EXPECT_NE(p.pattern, SurfacePattern::Blob) << p.name;
    EXPECT_EQ(surfacePatternNamed(p.name), p.pattern) << p.name;
  }
  // A name outside the table gives None; it is no error.
  EXPECT_EQ(surfacePatternNamed("bricks"), SurfacePattern::None);
  EXPECT_EQ(surfacePatternNames().front(), "none") << "a Look's default comes first";
}

}  // namespace
}  // namespace sky::test
