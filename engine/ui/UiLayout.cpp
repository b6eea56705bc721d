#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/scene/SceneOrder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectPlacement.h"

namespace sky {

namespace {

UiRect place(const RectPlacement& r, const UiRect& parent, float scale) {
  const glm::vec2 size = parent.size();
  const glm::vec2 lo = parent.min + r.anchorMin * size;
  const glm::vec2 hi = parent.min + r.anchorMax * size;
  const glm::vec2 own = (hi - lo) + r.size * scale;
  const glm::vec2 pivotAt = lo + (hi - lo) * r.pivot + r.anchoredPosition * scale;
  return {pivotAt - own * r.pivot, pivotAt + own * (glm::vec2(1.0f) - r.pivot)};
}

void walk(SceneObject& o, const UiRect& parent, float scale, std::vector<UiElement>& out) {
  if (!o.activeSelf()) return;
  const auto* r = o.getComponent<RectPlacement>();
  const UiRect rect = r ? place(*r, parent, scale) : parent;
  out.push_back({&o, rect, scale});
  for (const auto& child : o.children()) walk(*child, rect, scale, out);
}

// A canvas inside a canvas is part of it: only the outermost enabled one on each branch (the
// first on its object) lays out its tree.
bool outermost(const Canvas& c) {
  if (c.object().getComponent<Canvas>() != &c) return false;
  for (const SceneObject* at = c.object().parent(); at != nullptr; at = at->parent())
    if (const auto* outer = at->getComponent<Canvas>(); outer && outer->isActiveAndEnabled()) return false;
  return true;
}

}  // namespace

float canvasScale(const Canvas& canvas, glm::vec2 screen) {
  const glm::vec2 ref = glm::max(canvas.referenceResolution, glm::vec2(1.0f));
  const float m = std::clamp(canvas.matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp((1.0f - m) * std::log(screen.x / ref.x) + m * std::log(screen.y / ref.y));
}

void layoutUi(Scene& scene, glm::vec2 screen, std::vector<UiElement>& out) {
  out.clear();
  static thread_local std::vector<Canvas*> canvases;  // scratch: the per-frame path allocates nothing
  canvases.clear();
  for (Canvas* c : Canvas::allEnabled())
    if (&c->object().scene() == &scene && outermost(*c)) canvases.push_back(c);
  // In sort order, equal ones in scene order: an insertion sort, without std::sort's temporary
  // buffer (a screen has a handful of canvases).
  const auto before = [](const Canvas* a, const Canvas* b) {
    return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : comesBefore(*a, *b);
  };
  for (auto it = canvases.begin(); it != canvases.end(); ++it)
    std::rotate(std::upper_bound(canvases.begin(), it, *it, before), it, it + 1);
  for (Canvas* c : canvases) {
    const float scale = canvasScale(*c, screen);
    SceneObject& o = c->object();
    const UiRect whole{{0.0f, 0.0f}, screen};
    out.push_back({&o, whole, scale});
    const UiRect inner{glm::vec2(c->safeArea.x, c->safeArea.y) * scale,
                       screen - glm::vec2(c->safeArea.z, c->safeArea.w) * scale};
    for (const auto& child : o.children()) walk(*child, inner, scale, out);
  }
}

}  // namespace sky
