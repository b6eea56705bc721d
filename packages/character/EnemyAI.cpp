#include "packages/character/EnemyAI.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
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
  SKY_FIELD(d, windUp);
  SKY_FIELD(d, knockBack);
  SKY_FIELD(d, flank);
  SKY_FIELD(d, gravity);
  SKY_FIELD(d, targetTag);
  SKY_FIELD(d, Count);
}

namespace {
constexpr float kBodyHeight = 1.8f;
// A swing still lands on a target this much beyond the reach it started in.
constexpr float kSwingSlack = 0.25f;
// Within about 50 degrees of its side of the target, an enemy is where it means to strike from.
constexpr float kOnSide = 0.64f;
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
    if (!hasSide_) {
      // The side is fixed in the world when it first sees the target: a target that turns to
      // face it can.
      glm::vec3 facing = found->transform().forward();
      facing.y = 0.0f;
      if (glm::length(facing) < 1e-4f) facing = {0.0f, 0.0f, 1.0f};
      side_ = glm::angleAxis(glm::radians(flank), glm::vec3(0, 1, 0)) * glm::normalize(facing);
      hasSide_ = true;
    }
    target_ = found->ref();
    const glm::vec3 at = found->transform().position();
    glm::vec3 rel = transform().position() - at;
    rel.y = 0.0f;
    const float d = glm::length(rel);
    onSide_ = flank == 0.0f || d < 1e-4f || glm::dot(rel / d, side_) >= kOnSide;
    if (flank == 0.0f) {
      // Straight at it from wherever it is, stopping at its reach.
      destination_ = at;
    } else if (!onSide_ && d < attackReach * 2.0f) {
      // Close but on the wrong side: round the target, keeping just outside its reach.
      const float turn = glm::cross(rel, side_).y >= 0.0f ? 1.0f : -1.0f;
      destination_ = at + glm::angleAxis(glm::radians(40.0f * turn), glm::vec3(0, 1, 0)) * (rel / d) * (attackReach * 1.2f);
    } else {
      // Just inside reach on its side, so it stops there and can strike.
      destination_ = at + side_ * (attackReach * 0.8f);
    }
  } else {
    target_ = ObjectRef();
    hasSide_ = false;
  }
}

void EnemyAI::pose(bool windingUp) {
  if (auto* animator = object().getComponent<Animator>()) animator->setBool("windUp", windingUp);
}

void EnemyAI::defeatStep() {
  if (!health_->depleted()) return;
  if (windingUp()) pose(false);
  windUpEnds_ = -1.0;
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
  const double now = time().fixedTime();
  SceneObject* t = target_.get();
  glm::vec3 toTarget(0.0f);
  if (t != nullptr) toTarget = t->transform().position() - transform().position();
  toTarget.y = 0.0f;
  const float reachDistance = glm::length(toTarget);

  glm::vec3 to = destination_ - transform().position();
  to.y = 0.0f;
  const float distance = glm::length(to);
  glm::vec3 step(0.0f);
  // It faces its target once it has one, and stands still while it winds up.
  if (reachDistance > 1e-4f)
    faceAlong(transform(), toTarget);
  else if (distance > 1e-4f)
    faceAlong(transform(), to);
  const float stopAt = t != nullptr && flank == 0.0f ? attackReach : 0.1f;
  if (!windingUp() && distance > stopAt) step = to / distance * moveSpeed;
  verticalSpeed_ = capsule_->isGrounded() ? 0.0f : verticalSpeed_ - gravity * dt;
  step.y = verticalSpeed_ - (capsule_->isGrounded() ? 1.0f : 0.0f);  // kept pressed onto the ground
  capsule_->move(step * dt);

  if (windingUp()) {
    if (now < windUpEnds_) return;
    windUpEnds_ = -1.0;
    pose(false);
    if (auto* animator = object().getComponent<Animator>()) animator->setTrigger("punch");
    nextAttack_ = now + attackInterval;
    if (t != nullptr) strike(*t, reachDistance);
    return;
  }
  if (t == nullptr || now < nextAttack_) return;
  const Health* life = Health::of(*t);
  // Reach counts height too: a target a body's height above, flying, is out of it.
  const float above = std::abs(t->transform().position().y - transform().position().y);
  if (onSide_ && reachDistance <= attackReach && above < kBodyHeight && (life == nullptr || !life->depleted())) {
    windUpEnds_ = now + windUp;
    pose(true);
  }
}

void EnemyAI::strike(SceneObject& target, float distance) {
  Health* life = Health::of(target);
  const float above = std::abs(target.transform().position().y - transform().position().y);
  if (distance > attackReach + kSwingSlack || above >= kBodyHeight || (life != nullptr && life->depleted())) return;
  if (life != nullptr) life->takeDamage(attackDamage);
  glm::vec3 away = target.transform().position() - transform().position();
  away.y = 0.0f;
  if (glm::length(away) < 1e-4f) away = transform().forward();
  away = glm::normalize(away) * knockBack;
  // Through the target's own capsule when it has one, so walls stop the push.
  if (auto* body = target.getComponent<CharacterCapsule>(); body != nullptr && body->enabled())
    body->move(away);
  else
    target.transform().translate(away, Space::World);
}

}  // namespace sky
