#include "packages/character/EnemyAI.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/store/StoredSettings.h"
#include "packages/character/Health.h"
#include "packages/locomotion/Motion.h"

namespace sky {

SKY_DESCRIBE(EnemyAI, d) {
  SKY_FIELD(d, sightRange);
  SKY_FIELD(d, attackReach);
  SKY_FIELD(d, moveSpeed);
  SKY_FIELD(d, attackDamage);
  SKY_FIELD(d, attackInterval);
  SKY_FIELD(d, gravity);
  SKY_FIELD(d, targetTag);
  SKY_FIELD(d, Count);
}

namespace {
constexpr float kBodyHeight = 1.8f;
}  // namespace

void EnemyAI::awake() {
  health_ = &requiredOn<Health>(*this, "Health");
  capsule_ = &requiredOn<CharacterCapsule>(*this, "CharacterCapsule");
}

void EnemyAI::onEnable() { destination_ = transform().position(); }

void EnemyAI::update() {
  if (health_ == nullptr) return;
  findTarget();
  defeatStep();
}

void EnemyAI::findTarget() {
  SceneObject* found = scene().findWithTag(targetTag);
  const Health* life = found != nullptr ? Health::of(*found) : nullptr;
  // A fallen target is left alone.
  if (found != nullptr && (life == nullptr || !life->depleted()) &&
      glm::distance(found->transform().position(), transform().position()) <= sightRange) {
    target_ = found->ref();
    destination_ = found->transform().position();
  } else {
    target_ = ObjectRef();
  }
}

void EnemyAI::defeatStep() {
  if (!health_->depleted()) return;
  destination_ = transform().position();
  target_ = ObjectRef();
  ++Count;
  store().setInt("Enemy", store().getInt("Enemy") + Count);
  log().line("Value" + std::to_string(Count));
  AudioSource::playCue(*this, "down");
  // Off in the frame of the defeat, so this enemy is counted once.
  setEnabled(false);
  transform().setRotation(transform().rotation() * glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  capsule_->setEnabled(false);
}

void EnemyAI::fixedUpdate() {
  if (capsule_ == nullptr) return;
  const float dt = time().fixedDeltaTime();
  glm::vec3 to = destination_ - transform().position();
  to.y = 0.0f;
  const float distance = glm::length(to);
  SceneObject* t = target_.get();
  const float stopAt = t != nullptr ? attackReach : 0.1f;
  glm::vec3 step(0.0f);
  if (distance > 1e-4f) faceAlong(transform(), to);
  if (distance > stopAt) step = to / distance * moveSpeed;
  verticalSpeed_ = capsule_->isGrounded() ? 0.0f : verticalSpeed_ - gravity * dt;
  step.y = verticalSpeed_ - (capsule_->isGrounded() ? 1.0f : 0.0f);  // kept pressed onto the ground
  capsule_->move(step * dt);

  if (t == nullptr || time().fixedTime() < nextAttack_) return;
  Health* life = Health::of(*t);
  // Reach counts height too: a target a body's height above, flying, is out of it.
  const float above = std::abs(t->transform().position().y - transform().position().y);
  if (distance <= attackReach && above < kBodyHeight && (life == nullptr || !life->depleted())) {
    if (life != nullptr) life->takeDamage(attackDamage);
    nextAttack_ = time().fixedTime() + attackInterval;
  }
}

}  // namespace sky
