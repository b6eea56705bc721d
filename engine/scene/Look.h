#pragma once
// How an object looks, as data: a primitive shape in a colour (RGBA 0..1), scaled by the
// object's transform. Headless runs ignore it; drawing shows it.
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace sky {

class Look : public Component {
  SKY_COMPONENT(Look)
 public:
  std::string primitive = "cube";  // cube, sphere, capsule, cylinder, plane
  glm::vec4 colour{0.8f, 0.8f, 0.8f, 1.0f};
};

}  // namespace sky
