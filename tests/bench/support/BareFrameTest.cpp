#include "bench/support/BareFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/gles/Renderer.h"
#include "tests/support/DrawnScene.h"

namespace sky::test {
namespace {

// A street corner with every pass the bare draw repeats: a patterned ground and a box casting
// sun shadows, a plane seen from behind, a figure, a see-through sphere, a fire in its smoke and
// a line of text.
constexpr const char* kCorner = R"({"objects": [
  {"name": "Cam", "transform": {"position": [0, 3, -7]}, "components": [{"type": "Camera"}]},
  {"name": "Ground", "transform": {"position": [0, -0.05, 4], "scale": [30, 0.1, 30]},
   "components": [{"type": "Look", "fields": {"primitive": "cube", "colour": [0.5, 0.5, 0.5, 1], "pattern": "pavement"}}]},
  {"name": "Box", "transform": {"position": [-2, 1, 3], "scale": [1.5, 2, 1.5]},
   "components": [{"type": "Look", "fields": {"primitive": "cube", "colour": [0.8, 0.3, 0.2, 1], "pattern": "windows"}}]},
  {"name": "Sign", "transform": {"position": [2.5, 1.5, 4], "scale": [2, 1, 1]},
   "components": [{"type": "Look", "fields": {"primitive": "plane", "colour": [0.2, 0.3, 0.9, 1]}}]},
  {"name": "Hero", "transform": {"position": [0, 0.9, 2]},
   "components": [{"type": "Look", "fields": {"primitive": "figure", "build": "hero", "colour": [0.1, 0.3, 0.8, 1]}}]},
  {"name": "Bubble", "transform": {"position": [1, 1, 1], "scale": [1.2, 1.2, 1.2]},
   "components": [{"type": "Look", "fields": {"primitive": "sphere", "colour": [0.2, 0.9, 0.4, 0.5]}}]},
  {"name": "Fire", "transform": {"position": [-0.5, 0, 5]},
   "components": [{"type": "Effect", "fields": {"kind": "fire", "size": 1}}, {"type": "Effect", "fields": {"kind": "smoke", "size": 1}}]},
  {"name": "UI", "components": [{"type": "Canvas", "fields": {"referenceResolution": [1600, 900]}}], "children": [
    {"name": "Label", "components": [
      {"type": "RectPlacement", "fields": {"anchorMin": [0, 0.7], "anchorMax": [0.5, 1], "size": [0, 0]}},
      {"type": "Text", "fields": {"text": "Score 12", "fontSize": 120, "colour": [1, 1, 1, 1]}}]}
  ]}
]})";

// The bare replay of a captured frame draws the renderer's picture: the same calls, the same
// instances, and the same pixels (a driver may round a last bit differently between programs).
TEST(BareFrameTest, ReplayingACapturedFrameDrawsTheRenderersPicture) {
  DrawnScene s(kCorner);
  s.draw();
  const std::vector<std::uint8_t> drawn = s.frame();
  const FrameStats stats = s.renderer().stats();
  const BareFrame frame = BareFrame::capture(s.renderer());
  ASSERT_TRUE(frame.view.has_value());
  ASSERT_EQ(frame.figures.size(), 1u);
  ASSERT_FALSE(frame.ui.empty());
  ASSERT_FALSE(frame.glow.empty());

  BareDrawer bare;
  const BareCounts counts = bare.draw(frame);
  EXPECT_EQ(counts.drawCalls, stats.drawCalls);
  EXPECT_EQ(counts.instances, stats.instances);
  const std::vector<std::uint8_t> replayed = s.renderer().readPixels({DrawnScene::kWidth, DrawnScene::kHeight});
  ASSERT_EQ(replayed.size(), drawn.size());
  int differing = 0, worst = 0;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const int d = std::abs(static_cast<int>(drawn[i]) - static_cast<int>(replayed[i]));
    worst = std::max(worst, d);
    if (d > 2) ++differing;
  }
  EXPECT_EQ(differing, 0) << "worst channel difference " << worst;
}

}  // namespace
}  // namespace sky::test
