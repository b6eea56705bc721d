#pragma once
// A character on a ground plate with the Bullet world: capsule, behaviour manager, ground and
// flight behaviours, and an orbit camera following it, as the hero carries them. The flight
// toggle listens to this file's own request flag for the test's lifetime.
#include <glm/vec3.hpp>

#include "engine/core/ClassWide.h"
#include "engine/physics/CharacterCapsule.h"
#include "packages/locomotion/BehaviourManager.h"
#include "packages/locomotion/FlightMode.h"
#include "packages/locomotion/GroundMove.h"
#include "packages/locomotion/OrbitCamera.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace sky::test {

struct LocomotionRig {
  LocomotionRig();
  ~LocomotionRig();

  // Runs frames of 0.02 s (one physics step each).
  void seconds(double s);
  glm::vec3 position() const;
  void requestToggle() { request = true; }

  static ClassWide<bool> request;
  PhysicsScene world;
  SceneObject* hero = nullptr;
  CharacterCapsule* capsule = nullptr;
  BehaviourManager* manager = nullptr;
  GroundMove* ground = nullptr;
  FlightMode* flight = nullptr;
  OrbitCamera* camera = nullptr;

 private:
  ClassWide<bool>* previousRequest_;
};

}  // namespace sky::test
