/*
 * Moves a panel by easing startingPosition towards anchoredPosition and copying the result into
 * the panel's placement. awake() must come first, since it finds that placement and sets both
 * positions; OpenWindow() then displaces the moving one, CloseWindow() changes the target, and
 * update() does the travelling.
 */
#include "frontend/UI_SlideIn.h"

#include <algorithm>

#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectPlacement.h"

namespace sky {

SKY_DESCRIBE(UI_SlideIn, d) {
  SKY_FIELD(d, slideType);
  SKY_FIELD(d, anchoredPosition);
  SKY_FIELD(d, startingPosition);
  SKY_FIELD(d, smooth);
  SKY_FIELD(d, tempPosition);
  d.handler("OpenWindow", &UI_SlideIn::OpenWindow).handler("CloseWindow", &UI_SlideIn::CloseWindow);
}

float UI_SlideIn::blend(float current, float target, float s) {
  const float t = std::clamp(s, 0.0f, 1.0f);
  // Smooth-step of the clamped factor: 0.1 gives 0.028, so 2.8 % of what is left per frame; 0
  // leaves the value as it is and 1 arrives at once.
  const float u = 3.0f * t * t - 2.0f * t * t * t;
  return target * u + current * (1.0f - u);
}

void UI_SlideIn::awake() {
  auto* rect = object().getComponent<RectPlacement>();
  if (!rect) throw MissingReference(object().path() + " has no RectPlacement to slide");
  rectObject = rect->refAs<RectPlacement>();
  // Overwrites whatever both fields held before.
  startingPosition = rect->anchoredPosition;
  anchoredPosition = rect->anchoredPosition;
}

void UI_SlideIn::OpenWindow() {
  // Added to where the panel is now: after a finished slide that is the resting position.
  const Screen& screen = runtime().screen();
  switch (slideType) {
    case FromBottom: startingPosition.y -= static_cast<float>(screen.height); break;
    case FromTop: startingPosition.y += static_cast<float>(screen.height); break;
    case FromLeft: startingPosition.x -= static_cast<float>(screen.width); break;
    case FromRight: startingPosition.x += static_cast<float>(screen.width); break;
    default: break;
  }
  rectObject->anchoredPosition = startingPosition;
}

// Only the axis of the slide is eased; the other keeps its laid-out value.
void UI_SlideIn::update() {
  switch (slideType) {
    case FromLeft:
    case FromRight: startingPosition.x = blend(startingPosition.x, anchoredPosition.x, smooth); break;
    case FromBottom:
    case FromTop: startingPosition.y = blend(startingPosition.y, anchoredPosition.y, smooth); break;
    default: break;
  }
  rectObject->anchoredPosition = startingPosition;
}

// Only the vertical target changes: a panel sliding sideways stays where it is.
void UI_SlideIn::CloseWindow() { anchoredPosition.y = 1.25f * static_cast<float>(runtime().screen().height); }

}  // namespace sky
