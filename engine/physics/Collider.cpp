/*
 * Finds where a collider sits and which body carries it by reading the scene on each call, and
 * tells the runtime's physics world, if there is one, when the collider is enabled or disabled.
 */
#include "engine/physics/Collider.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

namespace sky {

RigidBody* Collider::attachedBody() const {
  // The walk starts at the collider's own object, so the nearest body wins.
  for (SceneObject* o = &object(); o; o = o->parent())
    if (auto* b = o->getComponent<RigidBody>()) return b;
  return nullptr;
}

glm::vec3 Collider::worldCentre() const { return glm::vec3(transform().worldMatrix() * glm::vec4(center, 1.0f)); }

glm::vec3 Collider::worldScale() const {
  // Column lengths carry no sign: a mirrored axis of -2 gives 2.
  const glm::mat4 m = transform().worldMatrix();
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

void Collider::onEnable() {
  if (auto* p = runtime().physics()) p->colliderEnabled(*this);
}

void Collider::onDisable() {
  if (auto* p = runtime().physics()) p->colliderDisabled(*this);
}

}  // namespace sky
