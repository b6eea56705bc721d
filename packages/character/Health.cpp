/*
 * Keeps the shared list of enabled Health components and applies damage to one of them. Colliders
 * find their character's health through of(), and damage then goes to the component it returns.
 */
#include "packages/character/Health.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/EnabledList.h"

namespace sky {

namespace {

// Bookkeeping, not state: resetting class-wide state leaves it alone.
EnabledList<Health>& enabledHealths() {
  // Built on first use, so it exists whichever component is enabled first.
  static EnabledList<Health> list;
  return list;
}

}  // namespace

SKY_DESCRIBE(Health, d) {
  SKY_FIELD(d, maxHealth);
  SKY_FIELD(d, currentHealth);
}

void Health::onEnable() { enabledHealths().add(this); }
void Health::onDisable() { enabledHealths().remove(this); }
const std::vector<Health*>& Health::allEnabled() { return enabledHealths().items(); }

void Health::takeDamage(float amount) {
  currentHealth -= amount;
  // An amount of 0 or less leaves the hit record alone, but it still changes health and fires the
  // trigger below.
  if (amount > 0.0f) {
    ++hitsTaken;
    lastHitDamage = amount;
    lastHitAt = time().time();
  }
  if (auto* animator = object().getComponent<Animator>()) animator->setTrigger("hit");
}

Health* Health::of(SceneObject& part) {
  // A disabled Health does not end the climb, so an enabled one further up can still answer.
  for (SceneObject* o = &part; o != nullptr; o = o->parent())
    if (auto* h = o->getComponent<Health>(); h && h->isActiveAndEnabled()) return h;
  return nullptr;
}

}  // namespace sky
