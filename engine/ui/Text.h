#pragma once
// A text element: the string a label, counter or briefing shows.
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace sky {

class Text : public Component {
  SKY_COMPONENT(Text)
 public:
  std::string text;
  float fontSize = 36.0f;
  glm::vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
  // Within its rectangle: "left", "center" or "right", lines wrapped at the rectangle's width
  // and the block centred top to bottom ("top" and "bottom" set it at an edge instead).
  std::string alignment = "center";
  std::string verticalAlignment = "middle";
};

}  // namespace sky
