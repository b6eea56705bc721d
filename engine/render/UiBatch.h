#pragma once
// The UI of one frame as one triangle list: images (tinted rectangles with rounded corners, or
// shapes: circle, ring, pause, play), sliders, joysticks, text quads from the glyph atlas and
// the key-help overlay, in drawing order. Plain C++ (drawn by UiDrawer in one call), so tests
// can check what goes where without a GPU.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/FontAtlas.h"
#include "engine/ui/UiLayout.h"

namespace sky {

class FontAtlas;
class Scene;
struct View;

struct UiVertex {
  glm::vec2 position;  // screen pixels, origin bottom left
  glm::vec2 uv;
  glm::vec4 colour;
  glm::vec2 local;     // from the shape's centre, pixels
  glm::vec2 half;      // the shape's half size, pixels
  float radius;        // corner radius, pixels
  float shape;         // UiShape
};

enum class UiShape { Rect = 0, Glyph = 1, Circle = 2, Ring = 3, Triangle = 4 };

class ModelView;

// A ModelView's place in the batch: drawn after the vertices before `vertex`, in `rect`.
struct UiModelSlot {
  std::size_t vertex;
  UiRect rect;
  const ModelView* model;
};

class UiBatch {
 public:
  explicit UiBatch(const FontAtlas& font) : font_(font) {}

  // view: the drawn camera's, for what components paint over the scene (none: no camera).
  void build(Scene& scene, glm::vec2 screen, bool helpOverlay, const std::string& notice = {},
             const View* view = nullptr);
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<UiElement>& elements() const { return elements_; }
  const std::vector<UiModelSlot>& models() const { return models_; }

  // The lines of the key-help overlay for this scene: every key bound in it, shown or hidden.
  static std::vector<std::string> helpLines(Scene& scene);

  // What elements and ScreenPainter add.
  void shape(const UiRect& r, const glm::vec4& colour, float radius, UiShape s);
  void text(std::string_view text, float pixels, const UiRect& box, int align, int vertical, const glm::vec4& colour);
  void fill(glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& colour);
  // A rectangle's outline, `width` pixels inside its edge.
  void frame(const UiRect& r, float width, const glm::vec4& colour);
  const FontAtlas& font() const { return font_; }

 private:
  void element(const UiElement& e, glm::vec2 screen, const View* view);
  void help(Scene& scene, glm::vec2 screen);

  const FontAtlas& font_;
  std::vector<UiVertex> vertices_;
  std::vector<UiElement> elements_;
  std::vector<UiRect> controls_;  // scratch: where the notice must not go
  std::vector<UiModelSlot> models_;
  std::vector<GlyphQuad> quads_;  // scratch, kept between frames
};

}  // namespace sky
