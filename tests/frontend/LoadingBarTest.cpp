/*
 * Drives a loading bar by real time and checks that it fills over fillSeconds, holds at full and
 * restarts empty when its panel is opened again.
 */
#include "frontend/LoadingBar.h"

#include "engine/ui/Slider.h"
#include "tests/frontend/MenuFixture.h"

namespace sky::test {
namespace {

class LoadingBarTest : public MenuFixture {};

TEST_F(LoadingBarTest, FillsOverItsTimeWhileThePanelIsOpenAndStartsEmptyOnEachOpening) {
  auto& panel = make("loading_pnl", false);
  auto& slider = make("slider", true, "loading_pnl").addComponent<Slider>();
  auto& bar = panel.addComponent<LoadingBar>();
  bar.slider = slider.refAs<Slider>();
  bar.fillSeconds = 2.0f;
  slider.value = 0.4f;

  rt.runFrames(30);
  EXPECT_EQ(slider.value, 0.4f) << "nothing moves while the panel is closed";
  rt.time().setTimeScale(0.0f);  // a frozen game does not stall loading
  panel.setActive(true);
  EXPECT_EQ(slider.value, 0.0f);
  rt.runFrames(60, 1.0 / 60);
  EXPECT_NEAR(slider.value, 0.5f, 1e-4f);
  // 130 frames of 1/60 s make about 2.17 s against a fill time of 2, so the value would be 1.08
  // without the limit.
  rt.runFrames(70, 1.0 / 60);
  EXPECT_EQ(slider.value, 1.0f) << "kept at full";

  panel.setActive(false);
  panel.setActive(true);
  EXPECT_EQ(slider.value, 0.0f);
}

}  // namespace
}  // namespace sky::test
