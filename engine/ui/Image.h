#pragma once
// An image element: a picture (or a plain tinted rectangle when it names none). Pictures drawn
// from simple shapes: "circle", "ring", "pause", "play", "arrow"; other names draw the rectangle. Game logic
// shows and hides it through the component's enabled flag; content sets that flag with
// "enabled" beside the component's type.
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace sky {

class Image : public Component {
  SKY_COMPONENT(Image)
 public:
  std::string picture;
  glm::vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
  // Corner radius in reference units (0: square corners).
  float cornerRadius = 0.0f;
};

}  // namespace sky
