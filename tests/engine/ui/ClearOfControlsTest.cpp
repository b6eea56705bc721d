/*
 * Checks the helpers that keep a notice and an edge pointer out of the way of buttons and
 * joysticks: one collects the rectangles of the controls, the other two choose a place given such
 * rectangles. The placing tests are tables of named cases with y growing upwards, so the bottom of
 * the screen is y = 0.
 */
#include "engine/ui/ClearOfControls.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"

namespace sky {
namespace {

TEST(ClearOfControlsTest, OnlyShownButtonsAndJoysticksAreControls) {
  Runtime rt;
  rt.log().setEcho(false);
  Scene& s = rt.scene();
  auto& button = s.createObject("Button");
  button.addComponent<Button>();
  s.createObject("Stick").addComponent<Joystick>();
  s.createObject("Picture").addComponent<Image>();
  auto& off = s.createObject("Off");
  off.addComponent<Button>().setEnabled(false);
  std::vector<UiElement> layout;
  float x = 0.0f;
  // The elements stand 20 apart, so the left edge tells which one was kept: 0 is the button and 20
  // the stick. The picture at 40 and the disabled button at 60 must be missing.
  for (const char* name : {"Button", "Stick", "Picture", "Off"}) {
    layout.push_back({s.find(name), {{x, 0}, {x + 10, 10}}, 1.0f});
    x += 20.0f;
  }
  std::vector<UiRect> controls;
  controlRects(layout, controls);
  ASSERT_EQ(controls.size(), 2u);
  EXPECT_EQ(controls[0].min.x, 0.0f);
  EXPECT_EQ(controls[1].min.x, 20.0f);
}

TEST(ClearOfControlsTest, TheNoticeTakesTheFirstFreeSpotElseTheLeastCovering) {
  const glm::vec2 screen(800, 400), size(200, 40);
  const float gap = 20.0f;
  // A notice 200 wide is centred at (800 - 200) / 2 = 300. At the top it starts at 400 - 20 - 40 =
  // 340.
  const UiRect bottomMiddle{{300, 20}, {500, 60}}, topMiddle{{300, 340}, {500, 380}};
  struct Case {
    const char* what;
    std::vector<UiRect> controls;
    UiRect expected;
  };
  // Under a row starting at 50, a notice 40 high leaves 10, split into 5 below and 5 above. In the
  // last case the top right spot has 150 of its 200 width covered, while the others are covered
  // completely.
  const Case cases[] = {
      {"nothing in the way", {}, bottomMiddle},
      {"a button touching it is not under it", {{{0, 0}, {300, 100}}}, bottomMiddle},
      {"a row of buttons a little above the bottom: tucked under it", {{{0, 50}, {800, 100}}}, {{300, 5}, {500, 45}}},
      {"a row of buttons along the bottom", {{{250, 0}, {800, 100}}}, topMiddle},
      {"the bottom and the top's middles taken", {{{350, 0}, {450, 400}}}, {{100, 20}, {300, 60}}},
      {"everything taken but a little of the top's right",
       {{{0, 0}, {800, 330}}, {{0, 330}, {650, 400}}},
       {{500, 340}, {700, 380}}},
  };
  for (const Case& c : cases) {
    const UiRect r = noticeSpot(c.controls, screen, size, gap);
    EXPECT_EQ(r.min, c.expected.min) << c.what;
    EXPECT_EQ(r.max, c.expected.max) << c.what;
  }
}

TEST(ClearOfControlsTest, AnEdgePointerSlidesAlongTheEdgeToTheNearestPlaceClearOfTheControls) {
  const glm::vec2 screen(800, 400);  // the edge 50 in: (50, 50) to (750, 350)
  const UiRect footprint{{-20, -20}, {20, 20}};
  struct Case {
    const char* what;
    glm::vec2 at;
    std::vector<UiRect> controls;
    glm::vec2 expected;
  };
  // The footprint reaches 20 each way, so beside a button from 550 to 700 the clear places are 530
  // and 720. From 600 the first is nearer, 70 against 120. Touching counts as clear.
  const Case cases[] = {
      {"clear where it is", {600, 50}, {{{0, 0}, {500, 200}}}, {600, 50}},
      {"under a button on the bottom: the nearer side", {600, 50}, {{{550, 0}, {700, 120}}}, {530, 50}},
      {"under a column on the right: up above it", {750, 100}, {{{650, 0}, {800, 200}}}, {750, 220}},
      {"the way round the corner blocked: back along the bottom", {740, 50}, {{{600, 0}, {800, 60}}, {{700, 60}, {800, 400}}}, {580, 50}},
      {"nowhere clear: it stays", {600, 50}, {{{0, 0}, {800, 400}}}, {600, 50}},
  };
  for (const Case& c : cases) {
    const glm::vec2 p = slideClear(c.at, screen, 50.0f, footprint, c.controls, 10.0f);
    EXPECT_LT(glm::distance(p, c.expected), 1e-3f) << c.what << ": at " << p.x << ", " << p.y;
  }
}

}  // namespace
}  // namespace sky
