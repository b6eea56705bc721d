/*
 * Watches the camera on its own object and, while that is enabled, moves the transform along an
 * eased path. awake records the start pose once; update restarts or advances the clock, and place
 * builds each pose from that record.
 */
#include "mission/ShotMove.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace sky {

SKY_DESCRIBE(ShotMove, d) {
  SKY_FIELD(d, travel);
  SKY_FIELD(d, turn);
  SKY_FIELD(d, duration);
}

void ShotMove::awake() {
  auto* camera = object().getComponent<Camera>();
  if (!camera) throw MissingReference(object().path() + " has no Camera for its ShotMove");
  camera_ = camera->refAs<Camera>();
  startPosition_ = transform().localPosition();
  startRotation_ = transform().localRotation();
}

void ShotMove::onDisable() { running_ = false; }

float ShotMove::progress(float elapsed) const {
  if (duration <= 0.0f) return 0.0f;
  const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
  // Smoothstep, level at both ends: a quarter of the way through, t = 0.25 gives about 0.16.
  return t * t * (3.0f - 2.0f * t);
}

void ShotMove::update() {
  if (!camera_->enabled()) {
    running_ = false;
    return;
  }
  if (!running_) {
    running_ = true;
    // The first frame adds no delta time, so the shot opens exactly on its start pose.
    elapsed_ = 0.0f;
  } else {
    elapsed_ += time().deltaTime();
  }
  place(progress(elapsed_));
}

// The pan goes about the parent's vertical and the tilt about the camera's own horizontal, so
// a tilted camera pans without rolling the horizon.
void ShotMove::place(float along) {
  const glm::vec3 r = glm::radians(turn * along);
  const glm::quat rotation = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * startRotation_ *
                             glm::angleAxis(r.x, glm::vec3(1, 0, 0)) * glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  transform().setLocalRotation(rotation);
  // Offsets are added to the recorded start, not the current pose, so they don't pile up from
  // frame to frame.
  transform().setLocalPosition(startPosition_ + travel * along);
}

}  // namespace sky
