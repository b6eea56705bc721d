#include "engine/ui/ClearOfControls.h"

#include <gtest/gtest.h>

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
  const UiRect bottomMiddle{{300, 20}, {500, 60}}, topMiddle{{300, 340}, {500, 380}};
  struct Case {
    const char* what;
    std::vector<UiRect> controls;
    UiRect expected;
  };
  const Case cases[] = {
      {"nothing in the way", {}, bottomMiddle},
      {"a button touching it is not under it", {{{0, 0}, {300, 100}}}, bottomMiddle},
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

}  // namespace
}  // namespace sky
