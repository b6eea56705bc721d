#pragma once
// What the runtime needs of a physics world. Colliders and rigid bodies tell it when they
// become active or inactive; the runtime steps it inside each fixed step, after the
// fixed-step calls. It reports contacts into the runtime's ContactQueue, which delivers them.
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace sky {

class Collider;
class RigidBody;

struct RayHit {
  Collider* collider;
  glm::vec3 point;
  glm::vec3 normal;
  float distance;
};

class PhysicsSystem {
 public:
  virtual ~PhysicsSystem() = default;

  virtual void colliderEnabled(Collider& c) = 0;
  virtual void colliderDisabled(Collider& c) = 0;
  virtual void bodyEnabled(RigidBody& b) = 0;
  virtual void bodyDisabled(RigidBody& b) = 0;

  virtual void step(float dt) = 0;

  virtual std::vector<Collider*> overlapSphere(const glm::vec3& centre, float radius) = 0;
  virtual std::optional<RayHit> raycast(const glm::vec3& from, const glm::vec3& direction, float maxDistance) = 0;
};

}  // namespace sky
