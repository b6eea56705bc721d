/*
 * Turns a component's painting calls into vertices of the shared UiBatch, so they join the
 * triangle list at that element's turn. Positions and sizes pass through as screen pixels; a
 * painting that thinks in canvas units multiplies by scale() first.
 */
#include "engine/render/ScreenPainter.h"

#include <algorithm>

#include "engine/render/UiBatch.h"

namespace sky {

const std::vector<UiElement>& ScreenPainter::layout() const { return batch_.elements(); }

void ScreenPainter::rect(const UiRect& r, const glm::vec4& colour, float cornerRadius) {
  // The radius is held to half the shorter side: a 40 by 10 bar asked for 8 gets 5.
  batch_.shape(r, colour, std::min(cornerRadius, std::min(r.size().x, r.size().y) * 0.5f), UiShape::Rect);
}

void ScreenPainter::circle(glm::vec2 centre, float radius, const glm::vec4& colour) {
  batch_.shape({centre - glm::vec2(radius), centre + glm::vec2(radius)}, colour, 0.0f, UiShape::Circle);
}

void ScreenPainter::ring(glm::vec2 centre, float radius, const glm::vec4& colour) {
  batch_.shape({centre - glm::vec2(radius), centre + glm::vec2(radius)}, colour, 0.0f, UiShape::Ring);
}

void ScreenPainter::triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& colour) {
  batch_.fill(a, b, c, colour);
}

void ScreenPainter::quad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, const glm::vec4& colour) {
  // Two triangles sharing the diagonal from a to c; corners given out of edge order would cover
  // another shape.
  batch_.fill(a, b, c, colour);
  batch_.fill(a, c, d, colour);
}

void ScreenPainter::text(std::string_view text, float pixels, const UiRect& box, TextAlign align,
                         const glm::vec4& colour) {
  batch_.text(text, pixels, box, static_cast<int>(align), static_cast<int>(TextVertical::Middle), colour);
}

float ScreenPainter::textWidth(std::string_view text, float pixels) const { return batch_.font().lineWidth(text, pixels); }

}  // namespace sky
