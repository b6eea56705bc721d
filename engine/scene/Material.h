#pragma once
// A material as data: the colour a look is drawn in (and, for the hero's figure, its suit). Costumes are lists of them, applied to the
// looks of the hero's body parts.
#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace sky {

class SceneObject;

class Material : public Component {
  SKY_COMPONENT(Material)
 public:
  glm::vec4 colour{0.8f, 0.8f, 0.8f, 1.0f};
  std::int32_t suit = 0;  // the hero's suit its figures wear (Look::suit)

  // Every Look on the object and below it takes this material's colour and suit.
  void applyTo(SceneObject& body) const;
};

}  // namespace sky
