#pragma once
// BehaviourManager: which locomotion behaviour moves the character. Each behaviour has a code;
// only the current one moves it. The default behaviour (walking on the ground) is current when
// nothing else is. A behaviour may hold a temporary lock (its code; 0 = unlocked) while it must
// not be switched away from (a jump in the air, a kick), and one behaviour may override all the
// others (a dead character moves no more).
//
// Fields (scene files): defaultBehaviour, currentBehaviour (taken from the default at awake).
#include <cstdint>

#include "engine/core/Component.h"

namespace sky {

class BehaviourManager : public Component {
  SKY_COMPONENT(BehaviourManager)
 public:
  std::int32_t defaultBehaviour = 1;
  std::int32_t currentBehaviour = 1;
  std::int32_t temporaryLock = 0;
  std::int32_t overridingBehaviour = 0;

  void awake() override { currentBehaviour = defaultBehaviour; }

  bool isCurrent(std::int32_t code) const { return currentBehaviour == code; }
  // Whether a behaviour has taken over from all the others.
  bool isOverriding() const { return overridingBehaviour != 0; }
  // Whether the behaviour with this code may move the character now.
  bool moves(std::int32_t code) const { return isCurrent(code) && !isOverriding(); }

  // Takes the lock for a behaviour; fails while another one holds it.
  bool lock(std::int32_t code);
  // Gives the lock back, if this behaviour holds it.
  void unlock(std::int32_t code);
  void overrideWith(std::int32_t code) { overridingBehaviour = code; }
  void endOverride(std::int32_t code);
};

}  // namespace sky
