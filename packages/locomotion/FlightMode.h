#pragma once
// FlightMode: the flight behaviour. While flying the character has no gravity; every physics
// step it flies over the ground, steered relative to the orbit camera, with its capsule laid
// along the flight direction.
//
// The game drives it two ways instead of by input axes and buttons of its own:
// - a one-shot toggle request, a class-wide flag the game points toggleRequest at (the HUD's
//   fly buttons raise it; the toggle below clears it when it acts);
// - two class-wide movement inputs, horizontal and vertical, which the game's flight joystick
//   writes and which keep their values between writes. Nothing else is read as movement input.
//
// Fields (scene files): behaviourCode, flySpeed (units per second), camera (an OrbitCamera),
// flightTargetOffset (the camera's look point while flying); flying is the state.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/ClassWide.h"
#include "engine/core/Component.h"

namespace sky {

class BehaviourManager;
class CapsuleCollider;
class CharacterCapsule;
class OrbitCamera;

class FlightMode : public Component {
  SKY_COMPONENT(FlightMode)
 public:
  std::int32_t behaviourCode = 2;
  float flySpeed = 20.0f;
  Ref<OrbitCamera> camera;
  glm::vec3 flightTargetOffset{0.0f, 1.0f, 0.0f};
  bool flying = false;

  static ClassWide<float> horizontal;
  static ClassWide<float> vertical;
  // Left empty, nothing ever asks for a toggle.
  inline static ClassWide<bool>* toggleRequest = nullptr;

  // The movement queries, all on the shared inputs as last written.
  static bool isMoving() { return horizontal != 0.0f || vertical != 0.0f; }
  static bool isHorizontalMoving() { return horizontal != 0.0f; }
  static float horizontalInput() { return horizontal; }
  static float verticalInput() { return vertical; }

  void awake() override;
  void update() override;
  void fixedUpdate() override;

 private:
  void toggle();

  BehaviourManager* manager_ = nullptr;
  CharacterCapsule* capsule_ = nullptr;
};

}  // namespace sky
