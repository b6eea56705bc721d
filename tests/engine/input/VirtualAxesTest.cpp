/*
 * Checks that a VirtualAxes store answers for names nobody has written, limits what is written and
 * keeps axes and buttons apart. Each test builds its own store, so no value carries over.
 */
#include "engine/input/VirtualAxes.h"

#include <gtest/gtest.h>

#include <limits>

namespace sky {
namespace {

TEST(VirtualAxesTest, AnUnwrittenAxisReadsZeroAndValuesStayWithinTheJoysticksRim) {
  VirtualAxes axes;
  EXPECT_EQ(axes.get("Horizontal"), 0.0f);
  const struct {
    float written;
    float read;
  } cases[] = {{0.25f, 0.25f}, {-1.0f, -1.0f}, {3.0f, 1.0f}, {-7.5f, -1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  // The cases share one axis, so each write has to replace the last: 3 reads as 1, -7.5 as -1, and
  // NaN reads as 0 instead of spreading.
  for (const auto& c : cases) {
    axes.set("Horizontal", c.written);
    EXPECT_EQ(axes.get("Horizontal"), c.read) << "written " << c.written;
  }
  axes.set("Horizontal", 0.25f);
  axes.set("Vertical", -0.5f);
  EXPECT_EQ(axes.get("Vertical"), -0.5f);
  EXPECT_EQ(axes.get("Horizontal"), 0.25f) << "axes are independent";
}

TEST(VirtualAxesTest, NamedButtonsReadUpUntilPressedAndStayAsWritten) {
  VirtualAxes axes;
  EXPECT_FALSE(axes.button("Sprint"));
  axes.setButton("Sprint", true);
  EXPECT_TRUE(axes.button("Sprint"));
  EXPECT_FALSE(axes.button("sprint")) << "names compare exactly";
  EXPECT_EQ(axes.get("Sprint"), 0.0f) << "a button is not an axis";
  axes.setButton("Sprint", false);
  EXPECT_FALSE(axes.button("Sprint"));
  axes.setButton("Jump", true);
  // Jump is still held here, so its release comes from the reset alone.
  axes.reset();
  EXPECT_FALSE(axes.button("Jump"));
}

}  // namespace
}  // namespace sky
