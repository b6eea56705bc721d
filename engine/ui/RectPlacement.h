#pragma once
// Where a UI element sits inside its parent's rectangle, in reference-resolution units. The
// anchors are fractions of the parent (0,0 bottom left, 1,1 top right); with both anchors at
// one point the element keeps its size and anchoredPosition moves its pivot from that point.
// Plain data for now: drawing and touch hit-testing read it.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace sky {

class RectPlacement : public Component {
  SKY_COMPONENT(RectPlacement)
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  glm::vec2 size{100.0f, 100.0f};
};

}  // namespace sky
