#pragma once
// Logo: the game's title drawn as a logo in its UI element's rectangle, from shapes and the UI's
// font alone: a gold shield with a lightning bolt, the name in outlined letters beside it and a
// swept stroke under the name. Nothing is loaded; it scales with its rectangle.
//
// Fields (scene files): title, the name shown; colour, the letters' fill; outline, their edge
// and the shield's field; accent, the shield's rim, the bolt's and the stroke's.
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/ScreenPainter.h"

namespace sky {

class Logo : public Component, public PaintsOnScreen {
  SKY_COMPONENT(Logo)
 public:
  std::string title = "SKYGUARD";
  glm::vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 outline{0.06f, 0.1f, 0.3f, 1.0f};
  glm::vec4 accent{1.0f, 0.72f, 0.15f, 1.0f};

  void paint(ScreenPainter& painter) const override;
};

}  // namespace sky
