#include "engine/core/SceneObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

namespace sky {

SKY_DESCRIBE(BoxCollider, d) {
  d.field("isTrigger", &BoxCollider::isTrigger).field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

SKY_DESCRIBE(SphereCollider, d) {
  d.field("isTrigger", &SphereCollider::isTrigger)
      .field("center", &SphereCollider::center)
      .field("radius", &SphereCollider::radius);
}

SKY_DESCRIBE(CapsuleCollider, d) {
  d.field("isTrigger", &CapsuleCollider::isTrigger)
      .field("center", &CapsuleCollider::center)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
}

SKY_DESCRIBE(RigidBody, d) {
  d.field("mass", &RigidBody::mass)
      .field("isKinematic", &RigidBody::isKinematic)
      .field("useGravity", &RigidBody::useGravity)
      .field("velocity", &RigidBody::velocity);
}

RigidBody* Collider::attachedBody() const {
  for (SceneObject* o = &object(); o; o = o->parent())
    if (auto* b = o->getComponent<RigidBody>()) return b;
  return nullptr;
}

void Collider::onEnable() {
  if (auto* p = runtime().physics()) p->colliderEnabled(*this);
}

void Collider::onDisable() {
  if (auto* p = runtime().physics()) p->colliderDisabled(*this);
}

void RigidBody::addForce(const glm::vec3& impulse) {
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
