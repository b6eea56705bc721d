/*
 * Loads a small menu, asks pageStatus for its JSON and checks which texts and buttons are
 * reported, and where. The fixture writes the scene into a content folder of its own and loads it
 * from there. Each call of status() asks afresh, so a test can change the scene and look again.
 * Positions come back in CSS pixels from the top left, while the scene is laid out from the bottom
 * left.
 */
#include "game/PageStatus.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/InputRouter.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Text.h"
#include "tests/engine/scene/ContentFiles.h"

namespace sky::test {
namespace {

// A menu on the headless 1920 x 1080 screen, seen by a page at two drawable pixels per CSS pixel.
class PageStatusTest : public ::testing::Test {
 protected:
  // Away is anchored at 1.5 of the width, x = 2880 on a screen 1920 wide, and carries both a text
  // and a button, so it has to be missing from both lists. Under is centred at (960, 108), the
  // same point as Panel, which comes later among the children and covers 760..1160 by 8..208.
  PageStatusTest() {
    rt.log().setEcho(false);
    files.write("scenes/Menu.json", R"({"objects": [
      {"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Title", "components": [
          {"type": "RectPlacement", "fields": {"anchorMin": [0.5, 0.9], "anchorMax": [0.5, 0.9], "size": [600, 100]}},
          {"type": "Text", "fields": {"text": "Skyguard"}}]},
        {"name": "Empty", "components": [{"type": "RectPlacement"}, {"type": "Text"}]},
        {"name": "Clear", "components": [{"type": "RectPlacement"}, {"type": "Text", "fields": {"text": "unseen", "colour": [1, 1, 1, 0]}}]},
        {"name": "Away", "components": [
          {"type": "RectPlacement", "fields": {"anchorMin": [1.5, 0.5], "anchorMax": [1.5, 0.5]}},
          {"type": "Text", "fields": {"text": "off the screen"}}, {"type": "Button"}]},
        {"name": "Go", "components": [
          {"type": "RectPlacement", "fields": {"anchorMin": [0.25, 0.5], "anchorMax": [0.25, 0.5], "size": [200, 200]}},
          {"type": "Image"}, {"type": "Button"}], "children": [
          {"name": "Label", "components": [{"type": "RectPlacement"}, {"type": "Text", "fields": {"text": "Go \u2192"}}]}]},
        {"name": "Greyed", "components": [
          {"type": "RectPlacement", "fields": {"anchorMin": [0.75, 0.5], "anchorMax": [0.75, 0.5]}},
          {"type": "Button", "fields": {"interactable": false}}]},
        {"name": "Under", "components": [
          {"type": "RectPlacement", "fields": {"anchorMin": [0.5, 0.1], "anchorMax": [0.5, 0.1]}}, {"type": "Button"}]},
        {"name": "Panel", "components": [
          {"type": "RectPlacement", "fields": {"anchorMin": [0.5, 0.1], "anchorMax": [0.5, 0.1], "size": [400, 200]}},
          {"type": "Image", "fields": {"colour": [0, 0, 0, 0.8]}}]},
        {"name": "Off", "active": false, "components": [{"type": "RectPlacement"}, {"type": "Text", "fields": {"text": "hidden"}}]}
      ]}
    ]})");
    rt.scenes().setSource(SceneLoader::create(files.dir())->source());
    // Throws because gtest's ASSERT macros return from the function they stand in and cannot be
    // used in a constructor.
    if (!rt.loadNow("Menu")) throw std::runtime_error(rt.log().lines().back());
  }

  nlohmann::json status() { return nlohmann::json::parse(pageStatus(rt, input, {2.0f, 2.0f})); }

  ContentFiles files;
  Runtime rt;
  // Declared after rt, from which it is built: members are constructed in the order written and
  // destroyed in reverse.
  InputRouter input{rt};
};

TEST_F(PageStatusTest, SaysTheSceneTheFramesTheShownTextsAndThePressableButtonsInCssPixels) {
  rt.frame();
  rt.frame();
  const nlohmann::json s = status();
  EXPECT_EQ(s["scene"], "Menu");
  EXPECT_EQ(s["frame"], 2);
  EXPECT_DOUBLE_EQ(s["time"].get<double>(), rt.time().time());
  EXPECT_GT(s["time"].get<double>(), 0.0);
  // Empty, clear, inactive and off-screen texts are not shown.
  EXPECT_EQ(s["texts"], nlohmann::json::array({"Skyguard", "Go \u2192"}));
  // Only Go: Greyed takes no input, Under is behind the panel, Away is off the screen. Its
  // rectangle: 380..580 x 440..640 screen pixels from the bottom left, halved, from the top.
  const nlohmann::json go = {{"name", "Go"}, {"x", 190.0}, {"y", 220.0}, {"w", 100.0}, {"h", 100.0}};
  // Go is 200 wide and high, centred at (480, 540). Its top edge, 640 from the bottom, lies 440
  // below the top of the 1080 screen, which gives y = 220.
  EXPECT_EQ(s["buttons"], nlohmann::json::array({go}));

  // No frame runs before the next status, so the button has to vanish from the list at once.
  rt.scene().findPath("/UI/Go")->setActive(false);
  EXPECT_TRUE(status()["buttons"].empty());
}

TEST_F(PageStatusTest, TextThatIsNotUtf8StillGivesAStatus) {
  // The byte 0xff never occurs in UTF-8, and the parse in status() would throw on it. U+FFFD,
  // three bytes in UTF-8, has to take its place.
  rt.scene().findPath("/UI/Title")->getComponent<Text>()->text = "bad \xff byte";
  EXPECT_EQ(status()["texts"][0], "bad \xef\xbf\xbd byte");
}

}  // namespace
}  // namespace sky::test
