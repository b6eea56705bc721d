/*
 * Draws small JSON scenes and judges the picture by reading pixels back, often by which colour
 * channel leads. A test builds its own DrawnScene, changes an object or component, then has to
 * call draw() before it reads, since the pixels come from the last drawn frame. Pixel rows count
 * down from the top while UI anchors count up from the bottom, so an anchor height of 0 lies at
 * the last row.
 */
#include "engine/render/gles/Renderer.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Look.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/support/DrawnScene.h"

namespace sky::test {
namespace {

// Two cameras on either side of the origin: one looks at a red cube, the other at a blue one.
// Each cube fills the middle of its camera's view.
constexpr const char* kTwoCameras = R"({"objects": [
  {"name": "RedCam", "transform": {"position": [-20, 0, -4]}, "components": [{"type": "Camera", "fields": {"depth": 0}}]},
  {"name": "BlueCam", "transform": {"position": [20, 0, -4]}, "components": [{"type": "Camera", "fields": {"depth": 1}}]},
  {"name": "Red", "transform": {"position": [-20, 0, 0], "scale": [3, 3, 3]},
   "components": [{"type": "Look", "fields": {"primitive": "cube", "colour": [0.9, 0.1, 0.1, 1]}}]},
  {"name": "Blue", "transform": {"position": [20, 0, 0], "scale": [3, 3, 3]},
   "components": [{"type": "Look", "fields": {"primitive": "sphere", "colour": [0.1, 0.1, 0.9, 1]}}]}
]})";

// Blue keeps depth 1 from the scene text, so a row sets only blue's switch and red's depth. The
// rows run in order on one scene, so a choice kept from the draw before would fail. In the fourth
// row red's 2 beats 1; in the last both are 1 and blue wins, as it stands later in the JSON.
TEST(RendererTest, TheDrawnCameraFollowsWhatTheGameEnablesAndDisables) {
  DrawnScene s(kTwoCameras);
  auto* blueCam = s.at("/BlueCam").getComponent<Camera>();
  auto* redCam = s.at("/RedCam").getComponent<Camera>();
  const struct {
    const char* step;
    bool blueEnabled;
    float redDepth;
    char seen;
  } cases[] = {
      {"the deeper camera is drawn", true, 0.0f, 'b'},
      {"disabling it shows the other", false, 0.0f, 'r'},
      {"enabled again, it is back", true, 0.0f, 'b'},
      {"a camera raised above it wins", true, 2.0f, 'r'},
      {"equal depths: the later in scene order", true, 1.0f, 'b'},
  };
  for (const auto& c : cases) {
    blueCam->setEnabled(c.blueEnabled);
    redCam->depth = c.redDepth;
    s.draw();
    EXPECT_EQ(dominant(s.centre()), c.seen) << c.step;
  }
}

TEST(RendererTest, ADeactivatedObjectVanishesAndAMaterialChangeShowsItsColour) {
  DrawnScene s(kTwoCameras);
  SceneObject& blue = s.at("/Blue");
  s.draw();
  ASSERT_EQ(dominant(s.centre()), 'b');

  // The Look changes between two draws of one scene, so a colour kept from the first draw would
  // still show blue here.
  blue.getComponent<Look>()->colour = {0.1f, 0.85f, 0.1f, 1.0f};  // a costume swap
  s.draw();
  EXPECT_EQ(dominant(s.centre()), 'g');

  blue.setActive(false);
  s.draw();
  const glm::vec3 sky = s.centre();
  EXPECT_NE(dominant(sky), 'g') << "the object is gone";
  // Not being green would hold for a black picture too, so this asks for more blue than red.
  EXPECT_GT(sky.b, sky.r) << "sky shows where it was";

  // The object has to be active again first, or it would hide the shape itself and the check would
  // say nothing of the Look.
  blue.setActive(true);
  blue.getComponent<Look>()->setEnabled(false);
  s.draw();
  EXPECT_NE(dominant(s.centre()), 'g') << "a disabled look is not drawn either";
}

TEST(RendererTest, EveryPrimitiveIsDrawnInItsColour) {
  for (const std::string primitive : {"cube", "sphere", "capsule", "cylinder", "cone", "figure"}) {
    // A figure's costume is its shirt: its chest, not its hips, faces the camera.
    const std::string height = primitive == "figure" ? "0.65" : "1";
    // The camera stands at height 1 unturned, so what lies at height 1 falls on the middle row. A
    // figure placed at 0.65 shows there the part 0.35 above its origin.
    DrawnScene s(std::string(R"({"objects": [
      {"name": "Cam", "transform": {"position": [0, 1, -3]}, "components": [{"type": "Camera"}]},
      {"name": "It", "transform": {"position": [0, )") + height + R"(, 0]},
       "components": [{"type": "Look", "fields": {"primitive": ")" +
                 primitive + R"(", "colour": [0.1, 0.8, 0.1, 1]}}]}
    ]})");
    s.draw();
    EXPECT_EQ(dominant(s.pixel(DrawnScene::kWidth / 2, DrawnScene::kHeight / 2 + 4)), 'g') << primitive;
  }
}

// A canvas with a text on its left half and a button on its right half.
constexpr const char* kCanvas = R"({"objects": [
  {"name": "UI", "components": [{"type": "Canvas", "fields": {"referenceResolution": [1600, 900]}}], "children": [
    {"name": "Label", "components": [
      {"type": "RectPlacement", "fields": {"anchorMin": [0, 0], "anchorMax": [0.5, 1], "size": [0, 0]}},
      {"type": "Text", "fields": {"text": "WWW", "fontSize": 200, "colour": [1, 1, 1, 1]}}]},
    {"name": "Go", "components": [
      {"type": "RectPlacement", "fields": {"anchorMin": [0.75, 0.5], "anchorMax": [0.75, 0.5], "size": [400, 400]}},
      {"type": "Image", "fields": {"colour": [0.2, 0.8, 0.2, 1]}},
      {"type": "Button"}]}
  ]}
]})";

TEST(RendererTest, TextIsDrawnInsideItsRectangle) {
  DrawnScene s(kCanvas);
  s.draw();
  const int w = DrawnScene::kWidth, h = DrawnScene::kHeight;
  // The label's anchors span 0 to 0.5 of the width, so its rectangle ends at w / 2. The other half
  // holds the green button, which must stay below the 0.8 threshold for the zero to hold.
  EXPECT_GT(s.brightPixels(0, 0, w / 2, h, 0.8f), 50) << "the text is on the left half";
  EXPECT_EQ(s.brightPixels(w / 2, 0, w, h, 0.8f), 0) << "and nowhere else";
}

// Where the screen keeps its last frame, a still UI is drawn once; anything that changes it, a
// camera (whose view moves on its own) or the skipping switched off draws again.
TEST(RendererTest, AStillUiIsDrawnOnceWhereTheScreenKeepsItsLastFrame) {
  DrawnScene s(kCanvas);
  Renderer& r = s.renderer();
  // A call draws a frame and so changes what the next one is compared with: the checks below
  // depend on their order, and an extra call would turn an expected true into false.
  const auto drawn = [&] {
    r.drawFrame(s.runtime().scene(), 0.0, {DrawnScene::kWidth, DrawnScene::kHeight});
    return !r.stats().unchanged;
  };
  EXPECT_TRUE(drawn()) << "skipping is off unless asked";
  EXPECT_TRUE(drawn());
  r.setSkipsUnchangedFrames(true);
  // Two equal frames were drawn before the switch, yet they do not count: the first frame after it
  // is still drawn.
  EXPECT_TRUE(drawn()) << "the first frame is drawn";
  EXPECT_FALSE(drawn()) << "the same UI again is not";
  EXPECT_EQ(r.stats().drawCalls, 0);
  // The new text is as long as the old, so comparing lengths alone would miss it.
  s.at("/UI/Label").getComponent<Text>()->text = "MMM";
  EXPECT_TRUE(drawn()) << "a changed text is drawn";
  EXPECT_FALSE(drawn());
  // The UI is the one just skipped and only the height is halved, so the size has to be part of
  // the comparison.
  r.drawFrame(s.runtime().scene(), 0.0, {DrawnScene::kWidth, DrawnScene::kHeight / 2});
  EXPECT_FALSE(r.stats().unchanged) << "another size is drawn";

  DrawnScene withCamera(kTwoCameras);
  withCamera.renderer().setSkipsUnchangedFrames(true);
  // The second pass is the telling one, because a first frame is drawn in any case.
  for (int i = 0; i < 2; ++i) {
    withCamera.draw();
    EXPECT_FALSE(withCamera.renderer().stats().unchanged) << "a frame with a camera, time " << i;
  }
}

TEST(RendererTest, AHeldButtonLooksPressed) {
  DrawnScene s(kCanvas);
  auto* button = s.at("/UI/Go").getComponent<Button>();
  const int x = DrawnScene::kWidth * 3 / 4, y = DrawnScene::kHeight / 2;
  s.draw();
  const glm::vec3 up = s.pixel(x, y);
  button->setHeld(true);
  s.draw();
  const glm::vec3 down = s.pixel(x, y);
  EXPECT_EQ(dominant(down), 'g') << "still the button's colour";
  EXPECT_LT(down.g, up.g - 0.1f) << "but darker while held";
  // Pushed in: the edge of the button is background while it is held.
  const int edgeX = x + 19;  // the last column of the 40-pixel button
  // Ten units make a pixel here, so the 400-unit button covers x - 20 to x + 19. Drawing it
  // released first proves that the edge column belongs to the button; otherwise the last check
  // could pass on a column that was background all along.
  button->setHeld(false);
  s.draw();
  EXPECT_EQ(dominant(s.pixel(edgeX, y)), 'g');
  button->setHeld(true);
  s.draw();
  EXPECT_NE(dominant(s.pixel(edgeX, y)), 'g');
}

// A suit shown as the hero figure in it, in its showroom, under what the UI draws later.
TEST(RendererTest, AModelViewShowsItsFigureInTheImagesColourUnderLaterUi) {
  DrawnScene s(R"({"objects": [
    {"name": "UI", "components": [{"type": "Canvas", "fields": {"referenceResolution": [1600, 900]}}], "children": [
      {"name": "Suit", "components": [
        {"type": "RectPlacement", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [800, 900]}},
        {"type": "Image", "fields": {"colour": [0.9, 0.1, 0.1, 1]}},
        {"type": "ModelView", "fields": {"model": "figure", "turnSpeed": 0}}], "children": [
        {"name": "Lock", "components": [
          {"type": "RectPlacement", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [100, 100]}},
          {"type": "Image", "fields": {"colour": [0.1, 0.9, 0.1, 1]}}]}]}
    ]}
  ]})");
  s.draw();
  const int w = DrawnScene::kWidth, h = DrawnScene::kHeight;
  // The suit is 800 of 1600 units wide and centred, so it covers columns w / 4 to w * 3 / 4 at
  // full height, w * h / 2 pixels in all. This pixel lies inside it near the top, where a flat
  // Image would be red.
  EXPECT_NE(dominant(s.pixel(w / 2 - 20, 3)), 'r') << "the showroom's wall behind the figure, not the flat red";
  int suit = 0;
  for (int y = 0; y < h; ++y)
    for (int x = w / 4; x < w * 3 / 4; ++x) suit += dominant(s.pixel(x, y)) == 'r' ? 1 : 0;
  EXPECT_GT(suit, 30) << "the figure wears the red";
  EXPECT_LT(suit, w * h / 4) << "a figure, not the whole rectangle";
  // The lock sits in the suit's lower left corner, 100 units or 10 pixels square, so two pixels in
  // from the left and the bottom is on it.
  EXPECT_EQ(dominant(s.pixel(w / 4 + 2, h - 2)), 'g') << "the lock drawn after it is on top";
}

// A car of the shop: its template's Looks, the parts named Paint… in the Image's colour.
TEST(RendererTest, AModelViewShowsItsCarTemplatePaintedInTheImagesColour) {
  // The second argument supplies content files by path, here the template that "car": "Box" names.
  // The template is green and the Image red, so a pixel tells which of the two colours was used.
  DrawnScene s(R"({"objects": [
    {"name": "UI", "components": [{"type": "Canvas", "fields": {"referenceResolution": [1600, 900]}}], "children": [
      {"name": "Car", "components": [
        {"type": "RectPlacement", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
        {"type": "Image", "fields": {"colour": [0.9, 0.1, 0.1, 1]}},
        {"type": "ModelView", "fields": {"model": "car", "car": "Box", "turnSpeed": 0}}]}
    ]}
  ]})",
               {{"templates/Box.json", R"({"object": {"name": "Box", "children": [
                  {"name": "PaintBody", "transform": {"position": [0, 0.7, 0], "scale": [1.8, 1.2, 4.2]},
                   "components": [{"type": "Look", "fields": {"primitive": "bevelcube", "colour": [0.1, 0.9, 0.1, 1]}}]}]}})"}});
  s.draw();
  const int w = DrawnScene::kWidth, h = DrawnScene::kHeight;
  int red = 0, green = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      red += dominant(s.pixel(x, y)) == 'r' ? 1 : 0;
      green += dominant(s.pixel(x, y)) == 'g' ? 1 : 0;
    }
  EXPECT_GT(red, 100) << "the body in the Image's red";
  EXPECT_LT(red, w * h / 2) << "a car in its showroom, not the flat rectangle";
  EXPECT_EQ(green, 0) << "the template's own colour is painted over";
}

}  // namespace
}  // namespace sky::test
