/*
 * Keeps one list of cameras for the whole process, filled and emptied by the enable calls, which
 * drawn scans afresh each time.
 */
#include "engine/scene/Camera.h"

#include "engine/core/Scene.h"
#include "engine/scene/EnabledList.h"
#include "engine/scene/SceneOrder.h"

namespace sky {

namespace {

// Bookkeeping, not state: resetting class-wide state leaves it alone.
EnabledList<Camera>& enabledCameras() {
  static EnabledList<Camera> list;
  return list;
}

}  // namespace

SKY_DESCRIBE(Camera, d) {
  SKY_FIELD(d, fieldOfView);
  SKY_FIELD(d, nearClip);
  SKY_FIELD(d, farClip);
  SKY_FIELD(d, depth);
}

void Camera::onEnable() { enabledCameras().add(this); }

void Camera::onDisable() { enabledCameras().remove(this); }

Camera* Camera::drawn(Scene& scene) {
  Camera* best = nullptr;
  for (Camera* camera : enabledCameras().items()) {
    if (&camera->object().scene() != &scene) continue;
    // The list's order changes when a camera leaves, so equal depths are settled by scene order,
    // not by position in the list.
    if (best == nullptr || camera->depth > best->depth || (camera->depth == best->depth && comesBefore(*best, *camera)))
      best = camera;
  }
  return best;
}

}  // namespace sky
