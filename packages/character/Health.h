#pragma once
// Health: what a character can take before it is defeated. Damage lowers it (below 0 too) and
// plays the hit reaction ("hit" on the object's animator, when it has one); whoever owns the
// character decides what a health of 0 or less means. Each hit is counted, so whoever shows or
// sounds it (the HUD's flash, a hit sound, a knock-back) notices a new one by the count.
//
// Fields (scene files): maxHealth; currentHealth starts full.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace sky {

class Health : public Component {
  SKY_COMPONENT(Health)
 public:
  float maxHealth = 100.0f;
  float currentHealth = 100.0f;
  // Hits taken since it woke (damage above 0), the last one's amount and its game time.
  std::uint32_t hitsTaken = 0;
  float lastHitDamage = 0.0f;
  double lastHitAt = 0.0;

  void awake() override { currentHealth = maxHealth; }
  void onEnable() override;
  void onDisable() override;
  // Every enabled Health of every live scene, in no set order: the HUD's map and bars walk these.
  static const std::vector<Health*>& allEnabled();
  void takeDamage(float amount);
  bool depleted() const { return currentHealth <= 0.0f; }
  // The health of the character a collider belongs to: on its object or the nearest parent.
  static Health* of(SceneObject& part);
};

}  // namespace sky
