#pragma once
// A canvas: the root of a piece of on-screen UI. Its children are placed by RectPlacement in
// reference-resolution units; drawing scales the reference resolution to the screen.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace sky {

class Canvas : public Component {
  SKY_COMPONENT(Canvas)
 public:
  glm::vec2 referenceResolution{1920.0f, 1080.0f};
  // Canvases with a higher order draw over the others.
  std::int32_t sortOrder = 0;
  // How the reference resolution is scaled to the screen: 0 matches widths, 1 heights, and
  // values between blend the two (so a wider or taller screen neither crops nor shrinks much).
  float matchWidthOrHeight = 0.5f;
  // Margins kept clear for notches and rounded corners, in reference units: left, bottom,
  // right, top. The canvas's children are placed inside them.
  glm::vec4 safeArea{0.0f, 0.0f, 0.0f, 0.0f};

  void onEnable() override;
  void onDisable() override;

  // Every enabled canvas of every live scene, in no set order: laying out the UI walks these,
  // not the whole scene.
  static const std::vector<Canvas*>& allEnabled();
};

}  // namespace sky
