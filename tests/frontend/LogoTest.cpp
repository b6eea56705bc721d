#include "frontend/Logo.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/UiBatch.h"
#include "engine/runtime/Runtime.h"

namespace sky {
namespace {

// The logo stays inside its rectangle, a wide one as the menu gives it and one too narrow for
// the name at its height, where it shrinks to fit; the letters and the shapes are all drawn.
TEST(LogoTest, StaysInsideItsRectangleWhateverItsShapeAndDrawsTheNameAndTheShield) {
  Runtime rt;
  rt.log().setEcho(false);
  auto& logo = rt.scene().createObject("Title").addComponent<Logo>();
  const FontAtlas font(FontAtlas::defaultFont());
  for (const UiRect box : {UiRect{{100, 500}, {1300, 700}}, UiRect{{40, 20}, {340, 220}}}) {
    SCOPED_TRACE(box.size().x);
    UiBatch batch(font);
    const UiElement element{&logo.object(), box, 1.0f};
    ScreenPainter painter(batch, element, {1920, 1080}, nullptr);
    logo.paint(painter);
    int glyphs = 0, shapes = 0;
    for (const UiVertex& v : batch.vertices()) {
      EXPECT_GE(v.position.x, box.min.x - 1);
      EXPECT_LE(v.position.x, box.max.x + 1);
      EXPECT_GE(v.position.y, box.min.y - 1);
      EXPECT_LE(v.position.y, box.max.y + 1);
      (v.shape == static_cast<float>(UiShape::Glyph) ? glyphs : shapes) += 1;
    }
    // Nine passes of the eight letters (the outline's eight and the fill), six corners each.
    EXPECT_EQ(glyphs, 9 * 8 * 6);
    EXPECT_GT(shapes, 0);
  }
}

}  // namespace
}  // namespace sky
