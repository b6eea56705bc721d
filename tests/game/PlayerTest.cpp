/*
 * Drives Player with hand-made input events and watches the log, the platform's notice and the
 * screen size. The fixture opens an offscreen window without sound and loads a HUD whose Pause
 * button writes to the log when clicked. A lost focus takes effect in the next rt.frame(), while a
 * notice is gone as soon as handle returns.
 */
#include "game/Player.h"

#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/scene/ContentFiles.h"

namespace sky::test {
namespace {

// A mission's HUD in miniature: Pause bound to Escape, logging its click; drawn offscreen.
class PlayerTest : public ::testing::Test {
 protected:
  PlayerTest() {
    rt.log().setEcho(false);
    files.write("scenes/Test.json", R"({"objects": [
      {"name": "Log", "components": [{"type": "FieldSample"}]},
      {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "Pause", "components": [
          {"type": "RectPlacement", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "size": [200, 100]}},
          {"type": "Image"},
          {"type": "Button", "fields": {
            "onClick": [{"target": "/Log", "component": "FieldSample", "handler": "say", "arg": "paused"}]}},
          {"type": "KeyBinding", "fields": {"key": "Escape"}}]}
      ]}
    ]})");
    rt.scenes().setSource(SceneLoader::create(files.dir())->source());
    Player::Settings settings;
    settings.window.width = 320;
    settings.window.height = 180;
    settings.window.offscreen = true;
    settings.sound = false;
    player = std::make_unique<Player>(rt, settings);
    if (!rt.loadNow("Test")) throw std::runtime_error(rt.log().lines().back());
    // Drops the lines of start-up and loading, so a test finds only what its own steps logged.
    rt.log().clear();
  }

  // The button's handler logs its argument, "paused". The line about the lost focus says
  // "pausing", which does not contain that word, so it cannot pass for a click.
  bool paused() { return rt.log().contains("paused"); }

  ContentFiles files;
  Runtime rt;
  // Declared last so that it is destroyed before the runtime it was built on.
  std::unique_ptr<Player> player;
};

TEST_F(PlayerTest, LosingFocusPressesTheButtonBoundToEscapeAndOnlyThat) {
  InputEvent focusLost;
  focusLost.kind = InputEvent::Kind::FocusLost;
  player->handle(focusLost);
  EXPECT_FALSE(paused()) << "input is handled in the next frame";
  rt.frame();
  EXPECT_TRUE(paused());
  EXPECT_TRUE(rt.log().contains("window: focus lost, pausing"));

  // Otherwise the first click's line would still be there and the last check would fail.
  rt.log().clear();
  rt.scene().findPath("/HUD/Pause")->setActive(false);  // not in a mission: nothing to press
  player->handle(focusLost);
  rt.frame();
  EXPECT_FALSE(paused());
}

TEST_F(PlayerTest, ThePlayersNextTouchOrKeyTakesTheNoticeAwayAndMovingDoesNot) {
  // A cast to a reference throws std::bad_cast if the platform is of another type, so no null
  // check is needed.
  auto& platform = dynamic_cast<WindowPlatform&>(rt.platform());
  InputEvent e;
  e.position = {10, 10};
  for (InputEvent::Kind press : {InputEvent::Kind::FingerDown, InputEvent::Kind::KeyDown, InputEvent::Kind::PadButtonDown}) {
    // Shared anew in each round, since the press of the round before took the notice away.
    rt.platform().share("Skyguard", "Fly with me");  // no share sheet offscreen: the clipboard and its notice
    ASSERT_EQ(platform.noticeNow(), "Copied to the clipboard");
    e.kind = InputEvent::Kind::FingerMove;
    player->handle(e);
    EXPECT_FALSE(platform.noticeNow().empty()) << "a finger sliding on presses nothing";
    e.kind = press;
    e.name = "a";
    player->handle(e);
    EXPECT_TRUE(platform.noticeNow().empty()) << static_cast<int>(press);
  }
}

TEST_F(PlayerTest, TheWindowSizeIsTheScreenTheGameSees) {
  EXPECT_EQ(rt.screen().width, 320);
  EXPECT_EQ(rt.screen().height, 180);
}

}  // namespace
}  // namespace sky::test
