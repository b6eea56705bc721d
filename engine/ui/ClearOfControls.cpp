/*
 * Finds places for boxes drawn over the UI where they hide as little of the controls as possible.
 * controlRects gathers the rectangles to avoid from a layout; noticeSpot ranks a few fixed boxes
 * and lets leastCovering choose, while slideClear searches along the screen's inset edge. Nothing
 * is kept between calls, so the rectangles must come from the current layout.
 */
#include "engine/ui/ClearOfControls.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"

namespace sky {

namespace {

float overlapArea(const UiRect& a, const UiRect& b) {
  const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
  // Each side is held at 0 on its own: for boxes apart on both axes, two negative sides would
  // multiply to a positive area.
  return std::max(0.0f, hi.x - lo.x) * std::max(0.0f, hi.y - lo.y);
}

}  // namespace

bool overlap(const UiRect& a, const UiRect& b) {
  // Strict comparisons, so boxes that only share an edge do not overlap.
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

void controlRects(const std::vector<UiElement>& layout, std::vector<UiRect>& out) {
  out.clear();
  for (const UiElement& e : layout) {
    const Button* b = e.object->getComponent<Button>();
    const Joystick* j = e.object->getComponent<Joystick>();
    if ((b && b->isActiveAndEnabled()) || (j && j->isActiveAndEnabled())) out.push_back(e.rect);
  }
}

UiRect leastCovering(const std::vector<UiRect>& candidates, const std::vector<UiRect>& controls) {
  assert(!candidates.empty());
  const UiRect* best = nullptr;
  float bestArea = 0.0f;
  for (const UiRect& c : candidates) {
    float area = 0.0f;
    for (const UiRect& control : controls) area += overlapArea(c, control);
    if (area <= 0.0f) return c;
    // A tie keeps the earlier candidate, so the order of the list is the order of preference.
    if (best == nullptr || area < bestArea) best = &c, bestArea = area;
  }
  return *best;
}

UiRect noticeSpot(const std::vector<UiRect>& controls, glm::vec2 screen, glm::vec2 size, float gap) {
  const auto at = [&](float across, float bottom) {
    // The inner max keeps the upper bound at 0 or more when the box is wider than the screen;
    // std::clamp is undefined with its bounds reversed.
    const float left = std::clamp(screen.x * across - size.x * 0.5f, 0.0f, std::max(0.0f, screen.x - size.x));
    return UiRect{{left, bottom}, {left + size.x, bottom + size.y}};
  };
  const float low = gap, high = screen.y - gap - size.y;
  return leastCovering({at(0.5f, low), at(0.5f, gap * 0.25f), at(0.5f, high), at(0.25f, low), at(0.75f, low),
                        at(0.25f, high), at(0.75f, high), at(0.5f, (screen.y - size.y) * 0.5f)},
                       controls);
}

glm::vec2 slideClear(glm::vec2 at, glm::vec2 screen, float margin, const UiRect& footprint,
                     const std::vector<UiRect>& controls, float step) {
  const auto clear = [&](glm::vec2 p) {
    const UiRect box{p + footprint.min, p + footprint.max};
    return std::none_of(controls.begin(), controls.end(), [&](const UiRect& c) { return overlap(box, c); });
  };
  const glm::vec2 lo(margin), hi = screen - glm::vec2(margin);
  const float w = hi.x - lo.x, h = hi.y - lo.y, round = 2.0f * (w + h);
  if (clear(at) || !(w > 0.0f) || !(h > 0.0f) || !(step > 0.0f)) return at;
  // Along the inset edge by distance: the bottom left to right, the right up, the top right to
  // left, the left down.
  const float toBottom = std::abs(at.y - lo.y), toRight = std::abs(at.x - hi.x), toTop = std::abs(at.y - hi.y),
              toLeft = std::abs(at.x - lo.x);
  const float nearest = std::min({toBottom, toRight, toTop, toLeft});
  // The start as a distance from the bottom left corner. With w = 100 and h = 50, a point 20 up
  // the right edge is at 120.
  const float from = nearest == toBottom  ? at.x - lo.x
                     : nearest == toRight ? w + (at.y - lo.y)
                     : nearest == toTop   ? w + h + (hi.x - at.x)
                                          : 2.0f * w + h + (hi.y - at.y);
  const auto onEdge = [&](float s) {
    s = std::fmod(s, round);
    // fmod keeps the sign, so a step back past the corner wraps: with a round of 300, -10 becomes
    // 290.
    if (s < 0.0f) s += round;
    if (s < w) return glm::vec2(lo.x + s, lo.y);
    // Each test takes off the edge already passed: 120 becomes 20 up the right edge.
    if ((s -= w) < h) return glm::vec2(hi.x, lo.y + s);
    if ((s -= h) < w) return glm::vec2(hi.x - s, hi.y);
    return glm::vec2(lo.x, hi.y - (s - w));
  };
  // Half the round each way reaches the whole edge; at equal distance the forward side is tried
  // first.
  for (float d = step; d < round * 0.5f; d += step)
    for (float s : {from + d, from - d})
      if (const glm::vec2 p = onEdge(s); clear(p)) return p;
  return at;
}

}  // namespace sky
