// The hooks on the shipped gameplay scene: the HUD's fly and land buttons toggle the hero's
// flight through the one-shot request, with the real physics world under him.
#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/VirtualAxes.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/Button.h"
#include "game/GameSetup.h"
#include "hero/Game_Play.h"
#include "mission/Level_Manager.h"
#include "packages/locomotion/BehaviourManager.h"
#include "packages/locomotion/FlightMode.h"

namespace sky {
namespace {

// Level 4, the one level whose HUD shows the fly button.
struct Level4 {
  Level4() {
    resetClassWideState();
    rt.log().setEcho(false);
    setUpGame(rt, GameOptions{defaultContentDir(), std::nullopt, false});
    rt.store().setInt("Levels", 4);
    EXPECT_TRUE(rt.loadNow("Gameplay"));
    rt.runFrames(1);
    Level_Manager::instance->LevelsCheck();
    hero = rt.scene().findWithTag("Player");
    flight = hero->getComponent<FlightMode>();
    manager = hero->getComponent<BehaviourManager>();
    rt.runFrames(30);
  }
  // A finger down on the button and up again in the next frame, as on the screen.
  void tap(const char* path) {
    auto* button = rt.scene().findPath(path)->getComponent<Button>();
    ASSERT_TRUE(button->acceptsInput()) << path;
    rt.post([button] { button->press(); });
    rt.frame();
    rt.post([button] { button->release(); });
  }
  float height() const { return hero->transform().position().y; }
  void seconds(double s) { rt.runFrames(static_cast<int>(s * 60 + 0.5)); }

  Runtime rt;
  SceneObject* hero = nullptr;
  FlightMode* flight = nullptr;
  BehaviourManager* manager = nullptr;
};

TEST(PackageHooksTest, TheFlyButtonTakesOffAndTheLandButtonComesDown) {
  Level4 l;
  const float ground = l.height();
  l.tap("/HUD/MobileControl/FlyButton");
  EXPECT_TRUE(l.flight->flying) << "toggled in the frame the request was raised";
  EXPECT_FALSE(Game_Play::Fly);
  EXPECT_EQ(l.manager->currentBehaviour, l.flight->behaviourCode);
  l.seconds(2);
  EXPECT_NEAR(l.height(), ground + 7, 0.01f) << "lifted 7 by the button, then no gravity";

  l.tap("/HUD/MobileControl/JoyStick_FlyControl/Land");
  EXPECT_FALSE(l.flight->flying);
  EXPECT_FALSE(Game_Play::Fly);
  l.seconds(2);
  EXPECT_NEAR(l.height(), ground, 0.05f) << "walking again, and down on the ground";
}

TEST(PackageHooksTest, FlyPressedTwiceBeforeTheToggleRunsTogglesOnce) {
  Level4 l;
  auto* fly = l.rt.scene().findPath("/HUD/MobileControl/FlyButton")->getComponent<Button>();
  // Both presses land in one frame's input step, before the flight mode's turn.
  l.rt.post([fly] { fly->press(); });
  l.rt.post([fly] { fly->press(); });
  l.rt.frame();
  EXPECT_TRUE(l.flight->flying);
  EXPECT_FALSE(Game_Play::Fly);
  l.seconds(1);
  EXPECT_TRUE(l.flight->flying);
}

}  // namespace
}  // namespace sky
