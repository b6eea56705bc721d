#pragma once
// A character capsule: the upright capsule the hero and enemies are moved with. move() walks
// it through the world by sweeps: it slides along walls, steps onto ledges up to stepOffset
// high, climbs slopes up to slopeLimit degrees, and comes down onto the ground. The caller
// adds gravity to the displacement it asks for; move() says what the capsule touched.
//
// It is a capsule collider too (always solid, always along Y), so trigger volumes see it and
// other characters bump into it. Give its object no rigid body.
//
// Fields (scene files): center, radius, height, stepOffset, slopeLimit (degrees), skinWidth
// (the gap kept to surfaces, so a move never starts inside one).
#include <glm/vec3.hpp>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"

namespace sky {

struct CharacterMove {
  bool grounded = false;  // standing on walkable ground after the move
  bool sides = false;     // touched a wall or an obstacle too high to step onto
  bool above = false;     // bumped a ceiling
};

class CharacterCapsule : public CapsuleCollider {
  SKY_COMPONENT(CharacterCapsule)
 public:
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;
  float skinWidth = 0.02f;

  // Moves by the displacement (world units) as far as the world lets it. Without a physics
  // world the transform simply moves by it.
  CharacterMove move(const glm::vec3& displacement);
  bool isGrounded() const { return last_.grounded; }
  const CharacterMove& lastMove() const { return last_; }

  void onEnable() override;

 private:
  UprightCapsule capsuleAt(const glm::vec3& centre) const;
  // Moves the centre along the offset, stopping short of the first surface; true on a hit.
  bool sweep(PhysicsSystem& p, glm::vec3& centre, const glm::vec3& offset, SweepHit* hit) const;
  void slide(PhysicsSystem& p, glm::vec3& centre, glm::vec3 offset, CharacterMove& result) const;
  bool walkable(const glm::vec3& normal) const;
  bool onLedge(PhysicsSystem& p, const SweepHit& hit, float feetBefore) const;

  CharacterMove last_;
};

}  // namespace sky
