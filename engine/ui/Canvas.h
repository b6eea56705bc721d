#pragma once
// A canvas: the root of a piece of on-screen UI. Its children are placed by RectPlacement in
// reference-resolution units; drawing scales the reference resolution to the screen.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace sky {

class Canvas : public Component {
  SKY_COMPONENT(Canvas)
 public:
  glm::vec2 referenceResolution{1920.0f, 1080.0f};
  // Canvases with a higher order draw over the others.
  std::int32_t sortOrder = 0;
};

}  // namespace sky
