/*
 * Simulates a player's hands on a loaded test HUD and checks what reaches its buttons and virtual
 * axes. A tap, hold or steer is followed by at least one frame before its effect is read. Button
 * events are read from the runtime's log, which the helper empties at each read, so a check sees
 * only what happened since the previous read.
 */
#include "game/autoplay/Hands.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/InputRouter.h"
#include "engine/input/VirtualAxes.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/input/TestHud.h"
#include "tests/engine/scene/ContentFiles.h"

namespace sky::test {
namespace {

// The test HUD (TestHud.h) on the headless 1920 x 1080 screen.
class HandsTest : public ::testing::Test {
 protected:
  HandsTest() {
    rt.log().setEcho(false);
    writeTestHud(files);
    rt.scenes().setSource(SceneLoader::create(files.dir())->source());
    if (!rt.loadNow("Test")) throw std::runtime_error(rt.log().lines().back());
    rt.log().clear();
  }

  // Copies the lines before clearing the log, so the caller still has them afterwards.
  std::vector<std::string> calls() {
    auto lines = rt.log().lines();
    rt.log().clear();
    return lines;
  }

  // The order matters: input and hands are built from rt, and members are destroyed in reverse.
  ContentFiles files;
  Runtime rt;
  InputRouter input{rt};
  Hands hands{rt, input};
};

using Calls = std::vector<std::string>;

TEST_F(HandsTest, ATapGoesIntoTheInputQueueAndPressesTheButtonInTheNextFrame) {
  ASSERT_TRUE(hands.canPress("/HUD/Go"));
  EXPECT_TRUE(hands.tap("/HUD/Go"));
  EXPECT_EQ(calls(), Calls{}) << "posted, not pressed at once";
  rt.frame();
  EXPECT_EQ(calls(), (Calls{"press", "release", "click"}));

  // The hold lasts two frames but logs a single press; release and click come only once it is let
  // go.
  hands.hold("/HUD/Go", true);
  rt.frame();
  rt.frame();
  EXPECT_EQ(calls(), Calls{"press"});
  hands.hold("/HUD/Go", false);
  rt.frame();
  EXPECT_EQ(calls(), (Calls{"release", "click"}));

  EXPECT_FALSE(hands.tap("/HUD/Nowhere"));
}

TEST_F(HandsTest, ACoveredButtonIsPressedByItsKeyAndOneWithNoKeyCannotBe) {
  UiRect rect{};
  ASSERT_TRUE(hands.onScreen("/HUD/Keyed", rect));
  // The rect's y runs the opposite way to that of buttonAt, hence the flip: a centre at y = 200 is
  // looked up at 880.
  EXPECT_EQ(input.buttonAt({rect.centre().x, 1080.0f - rect.centre().y}), nullptr) << "the panel is over it";
  EXPECT_TRUE(hands.canPress("/HUD/Keyed"));
  EXPECT_TRUE(hands.tap("/HUD/Keyed"));
  rt.frame();
  EXPECT_EQ(calls(), Calls{"keyed click"});

  EXPECT_FALSE(hands.canPress("/HUD/Hidden"));
  EXPECT_FALSE(hands.tap("/HUD/Hidden"));
  rt.frame();
  EXPECT_EQ(calls(), Calls{});
}

TEST_F(HandsTest, SteeringDragsAFingerOnTheJoystickAndZeroLiftsIt) {
  EXPECT_TRUE(hands.steer("/HUD/Stick", {0.6f, -0.8f}));
  rt.frame();
  EXPECT_NEAR(rt.axes().get("H"), 0.6f, 0.02f);
  EXPECT_NEAR(rt.axes().get("V"), -0.8f, 0.02f);
  hands.steer("/HUD/Stick", {-1.0f, 0.0f});
  rt.frame();
  EXPECT_NEAR(rt.axes().get("H"), -1.0f, 0.02f);
  EXPECT_NEAR(rt.axes().get("V"), 0.0f, 0.02f);
  hands.steer("/HUD/Stick", {0.0f, 0.0f});
  rt.frame();
  EXPECT_EQ(rt.axes().get("H"), 0.0f);
  EXPECT_EQ(rt.axes().get("V"), 0.0f);

  rt.scene().findPath("/HUD/Stick")->setActive(false);
  EXPECT_FALSE(hands.steer("/HUD/Stick", {1.0f, 0.0f})) << "not on screen";
}

}  // namespace
}  // namespace sky::test
