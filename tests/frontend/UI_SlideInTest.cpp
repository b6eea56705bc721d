/*
 * Drives a panel's slide frame by frame and checks its anchored position: placed one screen away
 * as soon as it is enabled, then eased toward a stored resting place. panel() builds a fresh scene
 * with an inactive panel and sets its type and smoothness, open() enables it, and at() reads the
 * place through the pointer that panel() stored last. So each test calls panel() before open(),
 * and the fields are set before enabling places the panel.
 */
#include "frontend/UI_SlideIn.h"

#include "engine/ui/RectPlacement.h"
#include "tests/frontend/MenuFixture.h"

namespace sky::test {
namespace {

// A panel laid out to rest at (100, 50) on a 1920 x 1080 screen, inactive until opened.
class UI_SlideInTest : public MenuFixture {
 protected:
  static constexpr float kW = 1920.0f;
  static constexpr float kH = 1080.0f;

  UI_SlideIn& panel(std::int32_t type, float smooth) {
    freshScene();
    auto& o = make("Panel", false);
    rect = &o.addComponent<RectPlacement>();
    rect->anchoredPosition = {100.0f, 50.0f};
    auto& s = o.addComponent<UI_SlideIn>();
    s.slideType = type;
    s.smooth = smooth;
    return s;
  }
  // Placed one screen away at once; each frame from the next one on is one step of the slide.
  void open() { objects.at("Panel")->setActive(true); }
  glm::vec2 at() const { return rect->anchoredPosition; }

  RectPlacement* rect = nullptr;
};

TEST_F(UI_SlideInTest, EachTypeStartsOneScreenAwayAlongItsOwnAxis) {
  struct Case {
    std::int32_t type;
    glm::vec2 start;
  };
  const Case cases[] = {
      {UI_SlideIn::FromBottom, {100.0f, 50.0f - kH}},
      {UI_SlideIn::FromTop, {100.0f, 50.0f + kH}},
      {UI_SlideIn::FromLeft, {100.0f - kW, 50.0f}},
      {UI_SlideIn::FromRight, {100.0f + kW, 50.0f}},
      {7, {100.0f, 50.0f}},
      {-1, {100.0f, 50.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    auto& s = panel(c.type, 0.5f);
    open();
    EXPECT_EQ(at(), c.start) << "placed when enabled";
    EXPECT_EQ(s.anchoredPosition, glm::vec2(100.0f, 50.0f)) << "the laid-out place is where it rests";
    // At half the distance left per frame, 40 frames leave at most 1920 / 2^40, far below the
    // tolerance.
    rt.runFrames(40);
    EXPECT_NEAR(at().x, 100.0f, 1e-3f);
    EXPECT_NEAR(at().y, 50.0f, 1e-3f);
  }
}

TEST_F(UI_SlideInTest, EachFrameCoversTheSmoothStepShareOfTheDistanceLeft) {
  struct Case {
    float smooth;
    float share;  // of the distance left, per frame
  };
  // The share is 3s^2 - 2s^3 with s held to 0..1: 0.25 gives 0.1875 - 0.03125 = 0.15625, -2 counts
  // as 0 and does not move, 3 counts as 1 and arrives in one frame.
  for (const Case c : {Case{0.0f, 0.0f}, Case{-2.0f, 0.0f}, Case{0.5f, 0.5f}, Case{0.25f, 0.15625f}, Case{1.0f, 1.0f},
                       Case{3.0f, 1.0f}}) {
    SCOPED_TRACE(c.smooth);
    panel(UI_SlideIn::FromBottom, c.smooth);
    open();
    float left = kH;
    EXPECT_NEAR(at().y, 50.0f - left, 1e-2f);
    for (int frame = 0; frame < 3; ++frame) {
      rt.frame();
      left *= 1.0f - c.share;
      EXPECT_NEAR(at().y, 50.0f - left, 1e-2f) << "frame " << frame;
      EXPECT_EQ(at().x, 100.0f);
    }
  }
}

TEST_F(UI_SlideInTest, SlidesWhileTheTimeScaleIsZero) {
  panel(UI_SlideIn::FromLeft, 0.5f);
  rt.time().setTimeScale(0.0f);
  open();
  rt.frame();
  EXPECT_NEAR(at().x, 100.0f - kW / 2, 1e-2f);
}

TEST_F(UI_SlideInTest, CloseWindowLiftsAVerticalPanelOffTheTopAndLeavesASidewaysOneInPlace) {
  auto& up = panel(UI_SlideIn::FromBottom, 1.0f);
  open();
  rt.frame();
  up.CloseWindow();
  rt.frame();
  // Closing moved the resting height to 1.25 * 1080 = 1350, and a smoothness of 1 gets there in a
  // single frame.
  EXPECT_EQ(at(), glm::vec2(100.0f, 1.25f * kH));
  EXPECT_TRUE(active("Panel")) << "the panel stays active";
  objects.at("Panel")->setActive(false);
  objects.at("Panel")->setActive(true);
  rt.runFrames(2);
  EXPECT_EQ(at().y, 1.25f * kH) << "later openings slide to the close height";

  auto& side = panel(UI_SlideIn::FromRight, 1.0f);
  open();
  rt.frame();
  side.CloseWindow();
  rt.runFrames(3);
  EXPECT_EQ(at(), glm::vec2(100.0f, 50.0f));
}

TEST_F(UI_SlideInTest, ReopeningMidSlideAddsAnotherScreenToWhereItHadReached) {
  panel(UI_SlideIn::FromTop, 0.5f);
  open();
  rt.frame();  // half-way: kH / 2 above the resting place
  objects.at("Panel")->setActive(false);
  objects.at("Panel")->setActive(true);
  // One half step leads from 1130 to 590; reopening adds 1080 to that, not to the resting 50,
  // which gives 1670.
  EXPECT_NEAR(at().y, 50.0f + kH / 2 + kH, 1e-2f);
}

}  // namespace
}  // namespace sky::test
