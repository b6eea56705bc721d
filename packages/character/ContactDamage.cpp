/*
 * Hurts tagged characters on contact, keeping one Touch per Health so that several colliders of a
 * character share a timer. Enter and stay both go through hit; a trigger exit drops the Touch, so
 * coming back hurts at once.
 */
#include "packages/character/ContactDamage.h"

#include <algorithm>

#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "packages/character/Health.h"

namespace sky {

SKY_DESCRIBE(ContactDamage, d) {
  SKY_FIELD(d, damage);
  SKY_FIELD(d, repeatEvery);
  SKY_FIELD(d, targetTag);
}

void ContactDamage::hit(Collider& other, bool first) {
  Health* health = Health::of(other.object());
  if (health == nullptr || !health->object().compareTag(targetTag)) return;
  const double now = time().time();
  auto touch = std::find_if(touching_.begin(), touching_.end(),
                            [&](const Touch& t) { return t.health.get() == health; });
  if (touch == touching_.end()) {
    touching_.push_back({health->ref(), now + repeatEvery});
    health->takeDamage(damage);
    return;
  }
  // Two colliders of one character entering count as one touch.
  if (first || repeatEvery <= 0.0f || now < touch->nextHit) return;
  // Counted from this hit, not from the missed due time: with repeatEvery 0.5 and a hit due at 2.5
  // but landing at 2.6, the next is due at 3.1.
  touch->nextHit = now + repeatEvery;
  health->takeDamage(damage);
}

void ContactDamage::onTriggerExit(Collider& other) {
  Health* health = Health::of(other.object());
  // Also clears entries whose Health no longer exists.
  std::erase_if(touching_, [&](const Touch& t) { return !t.health || t.health.get() == health; });
}

}  // namespace sky
