#include "engine/input/InputRouter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/VirtualAxes.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "tests/engine/input/TestHud.h"
#include "tests/engine/scene/ContentFiles.h"

namespace sky::test {
namespace {

// The test HUD (TestHud.h) on the headless 1920 x 1080 screen.
class InputRouterTest : public ::testing::Test {
 protected:
  InputRouterTest() {
    rt.log().setEcho(false);
    writeTestHud(files);
    rt.scenes().setSource(SceneLoader::create(files.dir())->source());
    if (!rt.loadNow("Test")) throw std::runtime_error(rt.log().lines().back());
    rt.log().clear();
  }

  // Screen pixels from the top left, as a window reports them.
  void finger(InputEvent::Kind kind, std::int64_t id, float x, float y) {
    InputEvent e;
    e.kind = kind;
    e.finger = id;
    e.position = {x, y};
    input.handle(e);
  }
  void down(std::int64_t id, float x, float y) { finger(InputEvent::Kind::FingerDown, id, x, y); }
  void move(std::int64_t id, float x, float y) { finger(InputEvent::Kind::FingerMove, id, x, y); }
  void up(std::int64_t id, float x, float y) { finger(InputEvent::Kind::FingerUp, id, x, y); }
  void key(InputEvent::Kind kind, const char* name) {
    InputEvent e;
    e.kind = kind;
    e.name = name;
    input.handle(e);
  }
  std::vector<std::string> calls() {
    auto lines = rt.log().lines();
    rt.log().clear();
    return lines;
  }
  glm::vec2 axes() { return {rt.axes().get("H"), rt.axes().get("V")}; }
  // Down at one point, moved in two steps to another, lifted there.
  void drag(std::int64_t id, glm::vec2 from, glm::vec2 to) {
    down(id, from.x, from.y);
    move(id, (from.x + to.x) / 2, (from.y + to.y) / 2);
    move(id, to.x, to.y);
    up(id, to.x, to.y);
  }
  void stick(int axis, float value) {
    InputEvent e;
    e.kind = InputEvent::Kind::PadAxis;
    e.axis = axis;
    e.value = value;
    input.handle(e);
  }
  // The camera's turn: this frame's drags (screen heights) and the held keys' and stick's.
  glm::vec2 dragged() { return {rt.axes().drag("CameraX"), rt.axes().drag("CameraY")}; }
  glm::vec2 turnHeld() { return {rt.axes().get("CameraX"), rt.axes().get("CameraY")}; }

  ContentFiles files;
  Runtime rt;
  InputRouter input{rt};
};

using Calls = std::vector<std::string>;

TEST_F(InputRouterTest, ATapOnTheButtonPressesReleasesAndClicksAndATapBesideItDoesNothing) {
  const struct {
    const char* where;
    glm::vec2 downAt, upAt;
    Calls calls;
  } cases[] = {
      {"on it", {480, 540}, {480, 540}, {"press", "release", "click"}},
      {"near its corner", {385, 445}, {575, 635}, {"press", "release", "click"}},
      {"just beside it", {590, 540}, {590, 540}, {}},
      {"down on it, lifted off it", {480, 540}, {900, 540}, {"press", "release"}},
      {"down beside it, lifted on it", {900, 540}, {480, 540}, {}},
      {"on the button under the panel", {960, 972}, {960, 972}, {}},
  };
  for (const auto& c : cases) {
    down(1, c.downAt.x, c.downAt.y);
    up(1, c.upAt.x, c.upAt.y);
    EXPECT_EQ(calls(), c.calls) << c.where;
  }
  EXPECT_FALSE(rt.scene().findPath("/HUD/Go")->getComponent<Button>()->held());
}

TEST_F(InputRouterTest, TheButtonIsHeldByItsFingerUntilThatFingerLifts) {
  auto* go = rt.scene().findPath("/HUD/Go")->getComponent<Button>();
  down(1, 480, 540);
  EXPECT_TRUE(go->held());
  down(2, 100, 100);
  up(2, 100, 100);
  EXPECT_TRUE(go->held()) << "another finger lifting elsewhere leaves it held";
  EXPECT_EQ(calls(), Calls{"press"});
  up(1, 480, 540);
  EXPECT_FALSE(go->held());
  EXPECT_EQ(calls(), (Calls{"release", "click"}));
}

TEST_F(InputRouterTest, AJoystickDragWritesItsAxesAndLettingGoZeroesThem) {
  down(1, 1440, 540);
  const struct {
    glm::vec2 at;
    glm::vec2 axes;
  } drags[] = {
      {{1515, 540}, {0.5f, 0.0f}},     // half way right
      {{1440, 390}, {0.0f, 1.0f}},     // up to the rim (screen y grows down)
      {{1440, 900}, {0.0f, -1.0f}},    // past the rim: held at it
      {{1460, 540}, {0.0f, 0.0f}},     // inside the dead zone
      {{1546, 434}, {0.707f, 0.707f}}, // the diagonal, out at the rim
  };
  for (const auto& d : drags) {
    move(1, d.at.x, d.at.y);
    EXPECT_NEAR(axes().x, d.axes.x, 0.01f) << d.at.x << "," << d.at.y;
    EXPECT_NEAR(axes().y, d.axes.y, 0.01f) << d.at.x << "," << d.at.y;
  }
  up(1, 1546, 434);
  EXPECT_EQ(axes(), glm::vec2(0.0f));
}

TEST_F(InputRouterTest, ASecondFingerLeavesAHeldJoystickAlone) {
  down(1, 1440, 540);
  move(1, 1515, 540);
  down(2, 1440, 450);
  move(2, 1440, 390);
  EXPECT_NEAR(axes().x, 0.5f, 0.01f);
  EXPECT_NEAR(axes().y, 0.0f, 0.01f);
  up(2, 1440, 390);
  EXPECT_NEAR(axes().x, 0.5f, 0.01f) << "the second finger lifting does not let go";
  EXPECT_TRUE(rt.scene().findPath("/HUD/Stick")->getComponent<Joystick>()->held());
  up(1, 1515, 540);
  EXPECT_EQ(axes(), glm::vec2(0.0f));
}

TEST_F(InputRouterTest, KeysPressTheirButtonAndDriveTheJoystick) {
  auto* go = rt.scene().findPath("/HUD/Go")->getComponent<Button>();
  key(InputEvent::Kind::KeyDown, "Space");
  EXPECT_TRUE(go->held());
  EXPECT_EQ(calls(), Calls{"press"});
  key(InputEvent::Kind::KeyUp, "Space");
  EXPECT_EQ(calls(), (Calls{"release", "click"}));
  key(InputEvent::Kind::PadButtonDown, "a");
  key(InputEvent::Kind::PadButtonUp, "a");
  EXPECT_EQ(calls(), (Calls{"press", "release", "click"})) << "the controller's button too";

  key(InputEvent::Kind::KeyDown, "W");
  key(InputEvent::Kind::KeyDown, "Right");
  EXPECT_NEAR(axes().x, 0.707f, 0.01f);
  EXPECT_NEAR(axes().y, 0.707f, 0.01f);
  key(InputEvent::Kind::KeyUp, "W");
  EXPECT_EQ(axes(), glm::vec2(1.0f, 0.0f));
  key(InputEvent::Kind::KeyUp, "Right");
  EXPECT_EQ(axes(), glm::vec2(0.0f));
}

TEST_F(InputRouterTest, ADragTurnsByTheWayItWentUnlessItStartsOnAControl) {
  const struct {
    const char* what;
    std::int64_t finger;
    glm::vec2 from, to;
    glm::vec2 turned;  // screen heights, right and up positive
    bool pressed;
  } cases[] = {
      {"a finger on open ground", 1, {960, 540}, {1176, 432}, {0.2f, 0.1f}, false},
      {"a finger starting on the button", 1, {480, 540}, {696, 540}, {0, 0}, true},
      {"a finger starting on the joystick", 1, {1440, 540}, {1440, 300}, {0, 0}, false},
      {"a finger starting on the panel", 1, {960, 972}, {1176, 972}, {0, 0}, false},
      {"the right mouse button, even on the button", InputEvent::kMouseTurnFinger, {480, 540}, {372, 756},
       {-0.1f, -0.2f}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    drag(c.finger, c.from, c.to);
    EXPECT_NEAR(dragged().x, c.turned.x, 1e-5f);
    EXPECT_NEAR(dragged().y, c.turned.y, 1e-5f);
    EXPECT_EQ(rt.log().contains("press"), c.pressed);
    rt.log().clear();
    rt.frame(0.02);
    EXPECT_EQ(dragged(), glm::vec2(0.0f)) << "a frame reads a drag once";
  }
}

TEST_F(InputRouterTest, ItsKeysHoldTheTurnWhileDown) {
  const struct {
    const char* key;
    glm::vec2 turn;
  } cases[] = {{"Z", {-1, 0}}, {"X", {1, 0}}, {"C", {0, -1}}, {"v", {0, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    key(InputEvent::Kind::KeyDown, c.key);
    EXPECT_EQ(turnHeld(), c.turn);
    key(InputEvent::Kind::KeyUp, c.key);
    EXPECT_EQ(turnHeld(), glm::vec2(0.0f));
  }
  EXPECT_EQ(rt.axes().get("H"), 0.0f) << "the joystick's keys are others";
}

TEST_F(InputRouterTest, TheStickTheJoystickLeavesFreeTurnsIt) {
  stick(0, 0.8f);  // the left stick: the joystick's
  EXPECT_EQ(turnHeld(), glm::vec2(0.0f));
  EXPECT_NEAR(rt.axes().get("H"), 0.8f, 1e-5f);
  stick(0, 0.0f);
  stick(2, -0.5f);
  stick(3, -1.0f);  // the right stick, pushed up and left
  EXPECT_EQ(turnHeld(), glm::vec2(-0.5f, 1.0f));
  EXPECT_EQ(rt.axes().get("H"), 0.0f);
  stick(2, 0.0f);
  stick(3, 0.0f);

  // A joystick on the right stick leaves the left one to the camera.
  rt.scene().findPath("/HUD/Stick")->getComponent<Joystick>()->padStick = 1;
  stick(1, 0.6f);
  EXPECT_NEAR(turnHeld().y, -0.6f, 1e-5f);
}

TEST_F(InputRouterTest, HiddenUnderAHeldKeyItStopsTheTurn) {
  key(InputEvent::Kind::KeyDown, "X");
  rt.scene().findPath("/HUD/Turn")->setActive(false);
  EXPECT_EQ(turnHeld(), glm::vec2(0.0f));
  drag(1, {960, 540}, {1176, 540});
  EXPECT_EQ(dragged(), glm::vec2(0.0f)) << "a hidden pad takes no drag";
}

// The layout points at the scene's objects: after a load, or a frame that destroyed some, the
// buttons found are the scene's own (a layout kept from before pointed at freed objects).
TEST_F(InputRouterTest, TheButtonsFoundAreThoseOfTheSceneAfterALoadOrADestruction) {
  const auto goIsFound = [&] {
    const SceneObject* go = rt.scene().findPath("/HUD/Go");
    const auto buttons = input.pressableButtons();
    return go && std::any_of(buttons.begin(), buttons.end(), [&](const UiElement& e) { return e.object == go; });
  };
  ASSERT_TRUE(goIsFound());
  // A load at once between frames, in the same frame count.
  ASSERT_TRUE(rt.loadNow("Test"));
  EXPECT_TRUE(goIsFound()) << "after a load between frames";
  // Laid out inside a frame (a tap in its step 1), then a load at that frame's end.
  down(1, 1700, 100);
  input.post(InputEvent{InputEvent::Kind::FingerUp, 1, {1700, 100}, {}, 0, 0.0f});
  rt.scenes().load("Test");
  rt.frame(0.02);
  EXPECT_TRUE(goIsFound()) << "after a load at a frame's end";
  // The button destroyed in a frame whose step 1 laid it out.
  input.post(InputEvent{InputEvent::Kind::FingerDown, 2, {1700, 100}, {}, 0, 0.0f});
  rt.scene().destroy(*rt.scene().findPath("/HUD/Go"));
  rt.frame(0.02);
  const auto buttons = input.pressableButtons();
  for (const auto& e : buttons) EXPECT_NE(e.object->name(), "Go") << "a destroyed button";
}

}  // namespace
}  // namespace sky::test
