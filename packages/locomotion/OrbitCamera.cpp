#include "packages/locomotion/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/VirtualAxes.h"

namespace sky {

SKY_DESCRIBE(OrbitCamera, d) {
  SKY_FIELD(d, target);
  SKY_FIELD(d, distance);
  SKY_FIELD(d, yaw);
  SKY_FIELD(d, pitch);
  SKY_FIELD(d, targetOffset);
  SKY_FIELD(d, yawAxis);
  SKY_FIELD(d, pitchAxis);
  SKY_FIELD(d, turnSpeed);
  SKY_FIELD(d, lockOnTarget);
}

void OrbitCamera::lateUpdate() {
  SceneObject* t = target.get();
  if (t == nullptr) return;
  const float dt = time().deltaTime();
  VirtualAxes& axes = runtime().axes();
  if (!yawAxis.empty()) yaw += axes.get(yawAxis) * turnSpeed * dt;
  if (!pitchAxis.empty()) pitch = std::clamp(pitch - axes.get(pitchAxis) * turnSpeed * dt, -80.0f, 80.0f);
  const glm::vec3 focus = t->transform().position() + targetOffset;
  if (SceneObject* locked = lockOnTarget.get(); locked && locked->activeInHierarchy()) {
    const glm::vec3 to = locked->transform().position() - t->transform().position();
    if (to.x * to.x + to.z * to.z > 1e-6f) yaw = glm::degrees(std::atan2(to.x, to.z));
  }
  // Yaw 0 looks along +Z; positive pitch looks down from above.
  const float y = glm::radians(yaw);
  const float p = glm::radians(pitch);
  const glm::vec3 view(std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p));
  transform().setPosition(focus - view * distance);
  transform().lookAt(focus);
}

glm::vec3 OrbitCamera::groundForward() const {
  const float y = glm::radians(yaw);
  return {std::sin(y), 0.0f, std::cos(y)};
}

glm::vec3 OrbitCamera::groundRight() const {
  const float y = glm::radians(yaw);
  return {std::cos(y), 0.0f, -std::sin(y)};
}

}  // namespace sky
