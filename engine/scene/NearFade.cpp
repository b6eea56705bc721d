/*
 * Scales Look alphas by camera distance: start() walks the subtree once, recording a Look and its
 * alpha at the same index of two lists, and lateUpdate() multiplies from those recorded values, so
 * the fade does not compound from frame to frame.
 */
#include "engine/scene/NearFade.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Look.h"

namespace sky {

SKY_DESCRIBE(NearFade, d) {
  SKY_FIELD(d, near);
  SKY_FIELD(d, far);
  SKY_FIELD(d, faintest);
}

void NearFade::collect(const SceneObject& o) {
  if (Look* look = o.getComponent<Look>()) {
    looks_.push_back(look->refAs<Look>());
    alpha_.push_back(look->colour.a);
  }
  for (const auto& child : o.children()) collect(*child);
}

void NearFade::start() {
  looks_.clear();
  alpha_.clear();
  collect(object());
}

float NearFade::keptAt(float distance) const {
  if (!(far > near)) return distance < near ? faintest : 1.0f;
  const float t = std::clamp((distance - near) / (far - near), 0.0f, 1.0f);
  // Smoothstep easing: with the default fields, a distance of 2.5 gives t = 0.5 and 0.15 + 0.85 *
  // 0.5 = 0.575.
  return faintest + (1.0f - faintest) * t * t * (3.0f - 2.0f * t);
}

void NearFade::lateUpdate() {
  const Camera* camera = Camera::drawn(scene());
  const float kept =
      camera ? keptAt(glm::distance(camera->transform().position(), transform().position())) : 1.0f;
  for (std::size_t i = 0; i < looks_.size(); ++i)
    if (Look* look = looks_[i].get()) look->colour.a = alpha_[i] * kept;
}

}  // namespace sky
