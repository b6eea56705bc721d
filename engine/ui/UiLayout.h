#pragma once
// Where every UI element is on the screen: canvases scaled from their reference resolution,
// each RectPlacement resolved inside its parent's rectangle. Drawing and touch input both use
// it, so what is hit is what is seen. Screen pixels, origin at the bottom left.
#include <vector>

#include <glm/vec2.hpp>

namespace sky {

class Canvas;
class Scene;
class SceneObject;

struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  glm::vec2 size() const { return max - min; }
  glm::vec2 centre() const { return (min + max) * 0.5f; }
};

struct UiElement {
  SceneObject* object;
  UiRect rect;
  float scale;  // screen pixels per reference unit
};

// The scale of a canvas on a screen of that size.
float canvasScale(const Canvas& canvas, glm::vec2 screen);

// Every active object under an active and enabled canvas, in drawing order: canvases by sort
// order (then scene order), each object before its children. Later elements are on top.
void layoutUi(Scene& scene, glm::vec2 screen, std::vector<UiElement>& out);

}  // namespace sky
