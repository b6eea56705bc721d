#pragma once
// UI_SlideIn: a panel that slides onto the screen from one edge each time it is activated.
// The position laid out in the scene is where it comes to rest; each activation starts it one
// screen away. Every frame it covers the smooth-step fraction of `smooth` of the remaining
// distance along its axis, so it decelerates into place. The step follows the frame rate, not
// the frame time, so panels slide even while the time scale is 0. CloseWindow sends a panel
// that slides vertically up past the top of the screen.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace sky {

class RectPlacement;

class UI_SlideIn : public Component {
  SKY_COMPONENT(UI_SlideIn)
 public:
  enum SlideType : std::int32_t { FromBottom = 0, FromTop = 1, FromLeft = 2, FromRight = 3 };

  // A SlideType; any other value leaves the panel resting where it was laid out.
  std::int32_t slideType = FromBottom;
  // The panel's own placement, found on its object.
  Ref<RectPlacement> rectObject;
  glm::vec2 anchoredPosition{0.0f};  // where the panel comes to rest
  glm::vec2 startingPosition{0.0f};  // where it is during a slide
  float smooth = 0.0f;               // blend factor per frame, clamped to 0..1
  glm::vec2 tempPosition{0.0f};      // not used

  // Runs once, before the panel is first enabled: it captures the resting position.
  void awake() override;
  void onEnable() override { OpenWindow(); }
  void update() override;

  void OpenWindow();
  void CloseWindow();

  // Smooth-step blend of current towards target with factor s.
  static float blend(float current, float target, float s);
};

}  // namespace sky
