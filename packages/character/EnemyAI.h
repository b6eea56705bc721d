#pragma once
// EnemyAI: an enemy that notices the player's character within sightRange, walks up to it on
// its CharacterCapsule and hits it (attackDamage every attackInterval seconds of game time)
// while it is within attackReach.
//
// Every frame its target update looks for the target (the first active object tagged
// targetTag within sight, unless its health is gone), then runs the defeat step: once the enemy's Health is 0 or less it
// stops where it stands, drops its target, counts the step in Count, adds Count to the stored
// "Enemy" (the level's defeated enemies), logs "Value" with Count and sounds the cue "down". Then the AI switches
// itself off, so its target update, and with it the count, runs once per defeat. The defeated
// enemy falls over and no longer blocks the way.
//
// Fields (scene files): sightRange, attackReach, moveSpeed, attackDamage, attackInterval,
// gravity, targetTag; Count is the state.
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace sky {

class CharacterCapsule;
class Health;

class EnemyAI : public Component {
  SKY_COMPONENT(EnemyAI)
 public:
  float sightRange = 15.0f;
  float attackReach = 1.6f;
  float moveSpeed = 3.0f;
  float attackDamage = 10.0f;
  float attackInterval = 1.0f;
  float gravity = 20.0f;
  std::string targetTag = "Player";
  std::int32_t Count = 0;

  SceneObject* target() const { return target_.get(); }
  const glm::vec3& destination() const { return destination_; }

  void awake() override;
  void onEnable() override;
  void update() override;
  void fixedUpdate() override;

 private:
  void findTarget();
  void defeatStep();

  Health* health_ = nullptr;
  CharacterCapsule* capsule_ = nullptr;
  ObjectRef target_;
  glm::vec3 destination_{0.0f};
  float verticalSpeed_ = 0.0f;
  double nextAttack_ = 0.0;
};

}  // namespace sky
