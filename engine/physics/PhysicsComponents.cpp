/*
 * Describes the scene-file fields of the box, sphere and capsule colliders and the rigid body,
 * works out collider sizes in the world, and passes enabling and disabling on to the physics world
 * when there is one. Sizes come from the fields and the current transform on each call, so they
 * follow a rescale with no cached state.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

namespace sky {

SKY_DESCRIBE(BoxCollider, d) {
  SKY_FIELD(d, isTrigger);
  SKY_FIELD(d, center);
  SKY_FIELD(d, size);
}

SKY_DESCRIBE(SphereCollider, d) {
  SKY_FIELD(d, isTrigger);
  SKY_FIELD(d, center);
  SKY_FIELD(d, radius);
}

SKY_DESCRIBE(CapsuleCollider, d) {
  SKY_FIELD(d, isTrigger);
  SKY_FIELD(d, center);
  SKY_FIELD(d, radius);
  SKY_FIELD(d, height);
  SKY_FIELD(d, direction);
}

SKY_DESCRIBE(RigidBody, d) {
  SKY_FIELD(d, mass);
  SKY_FIELD(d, isKinematic);
  SKY_FIELD(d, useGravity);
  SKY_FIELD(d, velocity);
}

RigidBody* Collider::attachedBody() const {
  for (SceneObject* o = &object(); o; o = o->parent())
    if (auto* b = o->getComponent<RigidBody>()) return b;
  return nullptr;
}

glm::vec3 Collider::worldCentre() const { return glm::vec3(transform().worldMatrix() * glm::vec4(center, 1.0f)); }

glm::vec3 Collider::worldScale() const {
  const glm::mat4 m = transform().worldMatrix();
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// A negative size counts as positive: (-2, 1, 1) at scale (3, 1, 1) gives (6, 1, 1).
glm::vec3 BoxCollider::worldSize() const { return glm::abs(size) * worldScale(); }

float SphereCollider::worldRadius() const {
  const glm::vec3 s = worldScale();
  return std::abs(radius) * std::max({s.x, s.y, s.z});
}

namespace {
// A direction outside 0 to 2 falls back to Y.
int capsuleAxis(std::int32_t direction) { return direction >= 0 && direction <= 2 ? direction : 1; }
}  // namespace

float CapsuleCollider::worldRadius() const {
  const glm::vec3 s = worldScale();
  const int axis = capsuleAxis(direction);
  // These are the two axes across the capsule: for axis 1 they are 2 and 0, so the larger of the Z
  // and X scales widens it.
  return std::abs(radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
}

float CapsuleCollider::worldHeight() const {
  // It is never shorter than its two caps: height 1 with radius 0.8 gives 1.6.
  return std::max(std::abs(height) * worldScale()[capsuleAxis(direction)], 2.0f * worldRadius());
}

void Collider::onEnable() {
  if (auto* p = runtime().physics()) p->colliderEnabled(*this);
}

void Collider::onDisable() {
  if (auto* p = runtime().physics()) p->colliderDisabled(*this);
}

void RigidBody::addForce(const glm::vec3& impulse) {
  // The mass test also guards the division below against zero.
  if (isKinematic || mass <= 0.0f) return;
  velocity += impulse / mass;
}

void RigidBody::onEnable() {
  if (auto* p = runtime().physics()) p->bodyEnabled(*this);
}

void RigidBody::onDisable() {
  if (auto* p = runtime().physics()) p->bodyDisabled(*this);
}

}  // namespace sky
