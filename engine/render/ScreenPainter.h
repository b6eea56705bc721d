#pragma once
// Drawing of a component's own on the screen, for what plain UI elements cannot show: markers
// placed where a point of the scene falls, a map, bars that follow characters. A component that
// implements PaintsOnScreen, on an object under a canvas, is asked to paint in that element's
// turn of the UI's drawing order (so panels drawn later cover it), with a painter that knows
// the element's rectangle, the screen and the view of the drawn camera.
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/FontAtlas.h"
#include "engine/render/View.h"
#include "engine/ui/UiLayout.h"

namespace sky {

class UiBatch;

class ScreenPainter {
 public:
  ScreenPainter(UiBatch& batch, const UiElement& element, glm::vec2 screen, const View* view)
      : batch_(batch), element_(element), screen_(screen), view_(view) {}

  const UiRect& rect() const { return element_.rect; }
  // Screen pixels per reference unit of the element's canvas.
  float scale() const { return element_.scale; }
  glm::vec2 screen() const { return screen_; }
  // The drawn camera's view; none on screens without a camera (menus).
  const View* view() const { return view_; }
  // Every UI element of this frame, placed (what a painting must keep clear of: its buttons).
  const std::vector<UiElement>& layout() const;

  void rect(const UiRect& r, const glm::vec4& colour, float cornerRadius = 0.0f);
  void circle(glm::vec2 centre, float radius, const glm::vec4& colour);
  void ring(glm::vec2 centre, float radius, const glm::vec4& colour);
  // Any triangle, filled (its corners in any order).
  void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& colour);
  // Any four-cornered shape given in order round its edge, filled.
  void quad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, const glm::vec4& colour);
  void text(std::string_view text, float pixels, const UiRect& box, TextAlign align, const glm::vec4& colour);
  float textWidth(std::string_view text, float pixels) const;

 private:
  UiBatch& batch_;
  const UiElement& element_;
  glm::vec2 screen_;
  const View* view_;
};

class PaintsOnScreen {
 public:
  virtual ~PaintsOnScreen() = default;
  virtual void paint(ScreenPainter& painter) const = 0;
};

}  // namespace sky
