/*
 * Turns a character towards its course and stills its rigid body for the locomotion behaviours.
 */
#include "packages/locomotion/Motion.h"

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

namespace sky {

void faceAlong(Transform& t, const glm::vec3& direction) {
  const glm::vec3 flat(direction.x, 0.0f, direction.z);
  // A vertical or zero direction has no heading, so the old facing stays.
  if (glm::length(flat) < 1e-4f) return;
  t.lookAt(t.position() + flat);
}

void holdBodyStill(SceneObject& o) {
  if (auto* body = o.getComponent<RigidBody>()) body->velocity = glm::vec3(0.0f);
}

}  // namespace sky
