// The shipped screens on a desktop window and on a short, wide phone held sideways: every
// button of each menu panel and of each HUD panel lies on the screen, and neither the ad notice
// nor the banner's strip nor the player's notice ("Copied to the clipboard") covers a button
// shown with it; the markers that follow the scene are drawn under the HUD's fixed panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/ClassWide.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClearOfControls.h"
#include "engine/ui/UiLayout.h"
#include "game/GameSetup.h"

namespace sky {
namespace {

const glm::vec2 kScreens[] = {{1280, 720}, {844, 390}};

std::string show(const UiRect& r) {
  return "(" + std::to_string(static_cast<int>(r.min.x)) + "," + std::to_string(static_cast<int>(r.min.y)) + ")-(" +
         std::to_string(static_cast<int>(r.max.x)) + "," + std::to_string(static_cast<int>(r.max.y)) + ")";
}

class ScreenFitTest : public ::testing::Test {
 protected:
  ScreenFitTest() {
    resetClassWideState();
    rt.log().setEcho(false);
    setUpGame(rt, GameOptions{defaultContentDir(), std::nullopt, false});
  }
  SceneObject& at(const char* path) {
    SceneObject* o = rt.scene().findPath(path);
    if (o == nullptr) throw std::runtime_error(std::string("no object at ") + path);
    return *o;
  }
  // Shows only `panel` of its siblings, then checks each button shown lies on the screen and
  // clear of `cover`, when given.
  void checkPanel(const char* panel, const char* cover = nullptr) {
    SceneObject& p = at(panel);
    for (const auto& sibling : p.parent()->children())
      if (sibling.get() != &p && sibling->getComponent<Button>() == nullptr) sibling->setActive(false);
    p.setActive(true);
    if (cover) at(cover).setActive(true);
    for (glm::vec2 screen : kScreens) {
      std::vector<UiElement> elements;
      layoutUi(rt.scene(), screen, elements);
      const UiRect whole{{0, 0}, screen};
      const UiElement* covering = nullptr;
      for (const UiElement& e : elements)
        if (cover && e.object == &at(cover)) covering = &e;
      int buttons = 0;
      for (const UiElement& e : elements) {
        const auto* b = e.object->getComponent<Button>();
        if (b == nullptr || !b->isActiveAndEnabled()) continue;
        ++buttons;
        const std::string where = e.object->path() + " at " + show(e.rect) + " on " + std::to_string(int(screen.x)) + "x" +
                                  std::to_string(int(screen.y));
        EXPECT_TRUE(whole.contains(e.rect.min) && whole.contains(e.rect.max)) << where << " is not all on the screen";
        if (covering) {
          EXPECT_FALSE(overlap(e.rect, covering->rect)) << where << " is under " << cover << " at " << show(covering->rect);
        }
      }
      EXPECT_GT(buttons, 0) << panel << " shows buttons";
      // The notice's box as the drawing sizes it, a little wider than its words need.
      const float px = std::max(14.0f, screen.y / 32.0f);
      std::vector<UiRect> controls;
      controlRects(elements, controls);
      const UiRect notice = noticeSpot(controls, screen, {px * 16.0f, px * 2.0f}, px * 1.5f);
      for (const UiRect& c : controls)
        EXPECT_FALSE(overlap(notice, c)) << "the notice at " << show(notice) << " covers a control at " << show(c)
                                         << " on " << int(screen.x) << "x" << int(screen.y);
    }
  }
  Runtime rt;
};

TEST_F(ScreenFitTest, EveryMenuPanelsButtonsAreOnTheScreen) {
  ASSERT_TRUE(rt.loadNow("Main_Menu"));
  rt.runFrames(2);
  for (const char* panel : {"/Menu/Main_Penal", "/Menu/Level_Selection", "/Menu/CharacterSelction", "/Menu/CarSelection"}) {
    SCOPED_TRACE(panel);
    checkPanel(panel);
  }
  // The small panels slide in from off the screen: opened as the menu opens them, and seen
  // once they have come to rest.
  struct SlideIn {
    const char* panel;
    const char* opening;
  };
  for (const SlideIn& s : {SlideIn{"/Menu/Sound_Penal", "SoundPenal"}, SlideIn{"/Menu/Setting_Penal", "Setting"},
                           SlideIn{"/Menu/Exit_Penal", "Exit"}}) {
    SCOPED_TRACE(s.panel);
    ASSERT_TRUE(rt.loadNow("Main_Menu"));
    rt.runFrames(2);
    ASSERT_TRUE(rt.callHandler(*at("/Menu").getComponent("Main_Menu"), s.opening));
    rt.runFrames(120);
    checkPanel(s.panel);
  }
}

TEST_F(ScreenFitTest, TheHudsButtonsAreOnTheScreenAndClearOfTheAdNoticeAndTheBanner) {
  ASSERT_TRUE(rt.loadNow("Gameplay"));
  rt.runFrames(2);
  at("/HUD").setActive(true);
  for (const char* panel : {"/HUD/Complete_Penal", "/HUD/failPenal", "/HUD/Pause_Penal"}) {
    SCOPED_TRACE(panel);
    checkPanel(panel, "/HUD/AdPopPup");
  }
  // In play: the touch controls and Pause clear of the banner's strip.
  checkPanel("/HUD/MobileControl", "/HUD/Banner");
}

// Markers that follow the scene (goal pins and their labels, edge pointers, enemies' bars) can
// land anywhere on the screen: they are drawn before the HUD's fixed panels, so the countdown,
// the map, the hero's bar and the buttons stay readable over them.
TEST_F(ScreenFitTest, TheHudsFixedPanelsDrawOverTheMarkersThatFollowTheScene) {
  ASSERT_TRUE(rt.loadNow("Gameplay"));
  rt.runFrames(2);
  at("/HUD").setActive(true);
  std::vector<UiElement> elements;
  layoutUi(rt.scene(), kScreens[0], elements);
  const auto turn = [&](const char* path) {
    const SceneObject* o = &at(path);
    const auto it = std::find_if(elements.begin(), elements.end(), [&](const UiElement& e) { return e.object == o; });
    EXPECT_NE(it, elements.end()) << path << " is laid out";
    return it - elements.begin();
  };
  for (const char* marker : {"/HUD/GoalPointers", "/HUD/EnemyBars"})
    for (const char* panel : {"/HUD/Timertext", "/HUD/MiniMap", "/HUD/HeroHealth", "/HUD/MobileControl", "/HUD/Pause"})
      EXPECT_LT(turn(marker), turn(panel)) << marker << " is drawn over " << panel;
}

}  // namespace
}  // namespace sky
