/*
 * Decides who may move the character by comparing codes held in the lock and the override, where 0
 * means nobody holds it.
 */
#include "packages/locomotion/BehaviourManager.h"

namespace sky {

SKY_DESCRIBE(BehaviourManager, d) {
  SKY_FIELD(d, defaultBehaviour);
  SKY_FIELD(d, currentBehaviour);
  SKY_FIELD(d, temporaryLock);
  SKY_FIELD(d, overridingBehaviour);
}

bool BehaviourManager::lock(std::int32_t code) {
  // The holder may lock again, but nothing is counted: one unlock frees it.
  if (temporaryLock != 0 && temporaryLock != code) return false;
  temporaryLock = code;
  return true;
}

void BehaviourManager::unlock(std::int32_t code) {
  if (temporaryLock == code) temporaryLock = 0;
}

void BehaviourManager::endOverride(std::int32_t code) {
  if (overridingBehaviour == code) overridingBehaviour = 0;
}

}  // namespace sky
