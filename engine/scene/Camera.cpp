#include "engine/scene/Camera.h"

#include "engine/core/Scene.h"

namespace sky {

SKY_DESCRIBE(Camera, d) {
  SKY_FIELD(d, fieldOfView);
  SKY_FIELD(d, nearClip);
  SKY_FIELD(d, farClip);
  SKY_FIELD(d, depth);
}

Camera* Camera::drawn(Scene& scene) {
  Camera* best = nullptr;
  for (Component* c : scene.componentsInOrder()) {
    auto* camera = dynamic_cast<Camera*>(c);
    if (camera == nullptr || !camera->isActiveAndEnabled()) continue;
    // >= so that the later of equal depths wins.
    if (best == nullptr || camera->depth >= best->depth) best = camera;
  }
  return best;
}

}  // namespace sky
