#pragma once
// A rigid body: dynamic (moved by physics, writes its pose back to the transform after every
// step) or kinematic (follows its transform and pushes dynamic bodies out of its way). The
// colliders on its object and on the objects below it move with it. Setting the transform by
// code teleports the body; its velocity is kept.
//
// Fields (scene files): mass, isKinematic, useGravity, velocity (world units per second).
// The body turns about its object's origin. Without a physics world, impulses change the
// velocity at once and nothing moves on its own.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace sky {

class RigidBody : public Component {
  SKY_COMPONENT(RigidBody)
 public:
  float mass = 1.0f;
  bool isKinematic = false;
  bool useGravity = true;
  glm::vec3 velocity{0.0f};

  // An impulse in world coordinates: the velocity changes by impulse / mass.
  void addForce(const glm::vec3& impulse);

  void onEnable() override;
  void onDisable() override;

  void* backendData = nullptr;
};

}  // namespace sky
