#pragma once
// GroundMove: the default locomotion behaviour. Walks or runs the character's CharacterCapsule
// over the ground, steered by the ground joystick's two virtual axes relative to the orbit
// camera, turns the character to face where it goes, and jumps on request. It applies gravity
// itself and owns the character's motion while it is the current behaviour: a rigid body on
// the character keeps no velocity of its own.
//
// Fields (scene files): behaviourCode, horizontalAxis / verticalAxis (the joystick's axes),
// walkSpeed, runSpeed (units per second), runFrom (stick deflection 0..1 from which it runs),
// jumpSpeed, gravity (units per second squared), camera (an OrbitCamera; none: world axes).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace sky {

class BehaviourManager;
class CharacterCapsule;
class OrbitCamera;

class GroundMove : public Component {
  SKY_COMPONENT(GroundMove)
 public:
  std::int32_t behaviourCode = 1;
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  float walkSpeed = 3.0f;
  float runSpeed = 8.0f;
  float runFrom = 0.7f;
  float jumpSpeed = 7.0f;
  float gravity = 20.0f;
  Ref<OrbitCamera> camera;

  // Handler for a jump button: leaves the ground in the next physics step, if standing on it.
  void Jump() { jumpRequested_ = true; }
  bool isMoving() const { return moving_; }
  bool isRunning() const { return running_; }

  void awake() override;
  void fixedUpdate() override;

 private:
  BehaviourManager* manager_ = nullptr;
  CharacterCapsule* capsule_ = nullptr;
  float verticalSpeed_ = 0.0f;
  bool jumpRequested_ = false;
  bool moving_ = false;
  bool running_ = false;
};

}  // namespace sky
