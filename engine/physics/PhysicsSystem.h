#pragma once
// What the runtime needs of a physics world. Colliders and rigid bodies tell it when they
// become active or inactive; the runtime steps it inside each fixed step, after the
// fixed-step calls (game time: at time scale 0 it is never stepped). It reports trigger and
// collision contacts into the runtime's ContactQueue, which delivers them after the step.
//
// Queries see every transform as it is when they are asked, code moves included.
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace sky {

class Collider;
class RigidBody;
class SceneObject;

struct RayHit {
  Collider* collider;
  glm::vec3 point;
  glm::vec3 normal;
  float distance;
};

// A capsule standing upright (along world Y): centre, radius, and height end to end.
struct UprightCapsule {
  glm::vec3 centre;
  float radius;
  float height;
};

struct SweepHit {
  Collider* collider;
  glm::vec3 point;   // where they touch
  glm::vec3 normal;  // of the surface hit, pointing back at the capsule
  float distance;    // how far the capsule (or sphere) travels before it touches
};

class PhysicsSystem {
 public:
  virtual ~PhysicsSystem() = default;

  virtual void colliderEnabled(Collider& c) = 0;
  virtual void colliderDisabled(Collider& c) = 0;
  virtual void bodyEnabled(RigidBody& b) = 0;
  virtual void bodyDisabled(RigidBody& b) = 0;
  // Some transform changed (told by every scene object); the world re-reads poses lazily.
  virtual void transformChanged(SceneObject& /*object*/) {}

  virtual void step(float dt) = 0;

  // Every enabled collider, trigger or solid, whose shape touches the sphere; in the order the
  // colliders were enabled. Into `found`, emptied first, so a caller asking every frame reuses
  // its room instead of allocating.
  virtual void overlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& found) = 0;
  std::vector<Collider*> overlapSphere(const glm::vec3& centre, float radius) {
    std::vector<Collider*> found;
    overlapSphere(centre, radius, found);
    return found;
  }
  // The nearest solid collider along the ray (trigger volumes are not hit), leaving out those on
  // `ignore` and below it (a character checking the ground under itself).
  virtual std::optional<RayHit> raycast(const glm::vec3& from, const glm::vec3& direction, float maxDistance,
                                        const SceneObject* ignore = nullptr) = 0;

  // For character capsules; solid colliders only, and none on `ignore` or below it.
  // The first surface the capsule meets moving along direction (a unit vector) up to maxDistance;
  // surfaces it moves away from or along are passed through.
  virtual std::optional<SweepHit> sweepCapsule(const UprightCapsule& /*capsule*/, const glm::vec3& /*direction*/,
                                               float /*maxDistance*/, const SceneObject* /*ignore*/) {
    return std::nullopt;
  }
  // The same for a sphere from `centre` (a camera pulled in front of walls).
  virtual std::optional<SweepHit> sweepSphere(const glm::vec3& /*centre*/, float /*radius*/,
                                              const glm::vec3& /*direction*/, float /*maxDistance*/,
                                              const SceneObject* /*ignore*/) {
    return std::nullopt;
  }
  // The move that takes the capsule out of its deepest overlap, or zero when it is clear.
  virtual glm::vec3 capsulePushOut(const UprightCapsule& /*capsule*/, const SceneObject* /*ignore*/) {
    return glm::vec3(0.0f);
  }
};

}  // namespace sky
