#include "packages/locomotion/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/VirtualAxes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Camera.h"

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
  SKY_FIELD(d, dragTurn);
  SKY_FIELD(d, minPitch);
  SKY_FIELD(d, maxPitch);
  SKY_FIELD(d, castRadius);
  SKY_FIELD(d, closest);
  SKY_FIELD(d, easeOut);
  SKY_FIELD(d, riseFrom);
  SKY_FIELD(d, closePitch);
  SKY_FIELD(d, lockOnTarget);
}

namespace {

// Yaw 0 looks along +Z; positive pitch looks down from above.
glm::vec3 viewAlong(float yawDegrees, float pitchDegrees) {
  const float y = glm::radians(yawDegrees);
  const float p = glm::radians(pitchDegrees);
  return {std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p)};
}

}  // namespace

bool OrbitCamera::turnsNow() {
  // Only the view the player sees turns: not a rig waiting behind a cut-scene's or a finish's.
  const Camera* drawn = Camera::drawn(scene());
  return drawn == nullptr || &drawn->object() == &object();
}

float OrbitCamera::clearReach(const glm::vec3& focus, const glm::vec3& view) const {
  PhysicsSystem* physics = runtime().physics();
  const SceneObject* t = target.get();
  if (physics == nullptr || t == nullptr || !(distance > 0.0f)) return distance;
  // The target's own tree (the hero's capsule, what it carries) never blocks its camera.
  const auto hit = physics->sweepSphere(focus, castRadius, -view, distance, t);
  if (!hit) return distance;
  return std::clamp(hit->distance, std::min(closest, distance), distance);
}

void OrbitCamera::lateUpdate() {
  SceneObject* t = target.get();
  if (t == nullptr) return;
  const float dt = time().deltaTime();
  const VirtualAxes& axes = runtime().axes();
  const float turn = yawAxis.empty() ? 0.0f : axes.get(yawAxis) * turnSpeed * dt + axes.drag(yawAxis) * dragTurn;
  const float tilt = pitchAxis.empty() ? 0.0f : axes.get(pitchAxis) * turnSpeed * dt + axes.drag(pitchAxis) * dragTurn;
  // Frozen with the game (a paused game's drags turn nothing).
  if ((turn != 0.0f || tilt != 0.0f) && time().timeScale() > 0.0f && turnsNow()) {
    yaw += turn;
    pitch -= tilt;
  }
  yaw = std::remainder(yaw, 360.0f);
  pitch = std::clamp(pitch, std::min(minPitch, maxPitch), maxPitch);
  const glm::vec3 focus = t->transform().position() + targetOffset;
  if (SceneObject* locked = lockOnTarget.get(); locked && locked->activeInHierarchy()) {
    const glm::vec3 to = locked->transform().position() - t->transform().position();
    if (to.x * to.x + to.z * to.z > 1e-6f) yaw = glm::degrees(std::atan2(to.x, to.z));
  }
  // How far the player's own way out is clear decides how steeply it looks down; it stands on
  // the steeper way, as far out as that is clear: pulled in by a wall, it rises up along it.
  pulledIn_ = eased(pulledIn_, clearReach(focus, viewAlong(yaw, pitch)), dt);
  const glm::vec3 view = viewAlong(yaw, viewPitch());
  reach_ = eased(reach_, clearReach(focus, view), dt);
  transform().setPosition(focus - view * reach_);
  transform().lookAt(focus);
}

float OrbitCamera::eased(float now, float clear, float dt) const {
  // In at once when a wall comes between (never a frame inside it), out again smoothly.
  if (now < 0.0f || clear < now) return clear;
  return std::min(clear, now + (clear - now) * std::min(1.0f, std::max(easeOut, 0.0f) * dt));
}

float OrbitCamera::viewPitch() const {
  // Only a close camera rises: further out than riseFrom the figure is small enough as it is.
  const float near = std::min(closest, distance);
  const float from = std::min(riseFrom, distance);
  if (pulledIn_ < 0.0f || !(from > near) || closePitch <= pitch) return pitch;
  const float in = std::clamp((from - pulledIn_) / (from - near), 0.0f, 1.0f);
  return pitch + (closePitch - pitch) * in * in * (3.0f - 2.0f * in);
}

void OrbitCamera::face(const glm::vec3& point) {
  const SceneObject* t = target.get();
  if (t == nullptr) return;
  const glm::vec3 to = point - t->transform().position();
  if (to.x * to.x + to.z * to.z > 1e-6f) yaw = glm::degrees(std::atan2(to.x, to.z));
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
