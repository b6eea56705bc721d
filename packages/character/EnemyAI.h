#pragma once
// EnemyAI: an enemy that notices the player's character within sightRange, walks up to it on
// its CharacterCapsule and strikes it while it is within attackReach. A strike is telegraphed:
// the enemy stops and winds up (the animator's bool "windUp", held for windUp seconds of game
// time), then swings (trigger "punch"); only a target still within reach then takes
// attackDamage and is knocked knockBack units away. The next wind-up starts attackInterval
// after the swing. So a player who steps away during the wind-up is not hit.
//
// With a `flank` other than 0 it comes at its target from that side (degrees from the target's
// facing when the enemy first sees it; 90 its left-hand side, 180 behind) and keeps that side:
// close by on another side, it goes round the target first, and it winds up only from its own.
// With 0 it walks straight at the target from wherever it is and stops at its reach.
//
// Every frame its target update looks for the target (the first active object tagged
// targetTag within sight, unless its health is gone), then runs the defeat step: once the enemy's Health is 0 or less it
// stops where it stands, drops its target, counts the step in Count, adds Count to the stored
// "Enemy" (the level's defeated enemies), logs "Value" with Count and sounds the cue "down". Then the AI switches
// itself off, so its target update, and with it the count, runs once per defeat. The defeated
// enemy falls over and no longer blocks the way.
//
// Fields (scene files): sightRange, attackReach, moveSpeed, attackDamage, attackInterval,
// windUp, knockBack, flank, gravity, targetTag; Count is the state.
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
  float windUp = 0.6f;
  float knockBack = 0.8f;
  float flank = 0.0f;
  float gravity = 20.0f;
  std::string targetTag = "Player";
  std::int32_t Count = 0;

  SceneObject* target() const { return target_.get(); }
  const glm::vec3& destination() const { return destination_; }
  bool windingUp() const { return windUpEnds_ >= 0.0; }

  void awake() override;
  void onEnable() override;
  void update() override;
  void fixedUpdate() override;

 private:
  void findTarget();
  void defeatStep();
  // Sets the wind-up pose on or off.
  void pose(bool windingUp);
  void strike(SceneObject& target, float distance);

  Health* health_ = nullptr;
  CharacterCapsule* capsule_ = nullptr;
  ObjectRef target_;
  glm::vec3 destination_{0.0f};
  float verticalSpeed_ = 0.0f;
  double nextAttack_ = 0.0;
  double windUpEnds_ = -1.0;  // game time the swing comes, or -1 when not winding up
  glm::vec3 side_{0.0f};      // unit offset from the target it approaches from, once it has one
  bool hasSide_ = false;
  bool onSide_ = true;  // it stands on its side of the target, where it strikes from
};

}  // namespace sky
