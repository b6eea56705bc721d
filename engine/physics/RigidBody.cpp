/*
 * Applies impulses straight to the velocity field and reports the body to the physics world, if
 * any, as it is enabled and disabled.
 */
#include "engine/physics/RigidBody.h"

#include "engine/runtime/Runtime.h"
#include "engine/physics/PhysicsSystem.h"

namespace sky {

SKY_DESCRIBE(RigidBody, d) {
  SKY_FIELD(d, mass);
  SKY_FIELD(d, isKinematic);
  SKY_FIELD(d, useGravity);
  SKY_FIELD(d, velocity);
}

void RigidBody::addForce(const glm::vec3& impulse) {
  // With mass 2 an impulse of 4 adds 2; without a positive mass nothing changes.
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
