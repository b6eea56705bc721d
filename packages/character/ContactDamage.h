#pragma once
// ContactDamage: a weapon part (an electric bolt, a laser beam) that hurts the characters it
// touches: once when it hits or enters, then again every repeatEvery seconds of game time
// while a trigger volume stays on them. Only characters whose tag is targetTag are hurt.
//
// Fields (scene files): damage, repeatEvery (0: only on the first touch), targetTag.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sky {

class ContactDamage : public Component {
  SKY_COMPONENT(ContactDamage)
 public:
  float damage = 25.0f;
  float repeatEvery = 0.0f;
  std::string targetTag = "Enemy";

  void onTriggerEnter(Collider& other) override { hit(other, true); }
  void onTriggerStay(Collider& other) override { hit(other, false); }
  void onTriggerExit(Collider& other) override;
  void onCollisionEnter(Collider& other) override { hit(other, true); }
  void onDisable() override { touching_.clear(); }

 private:
  struct Touch {
    Ref<Component> health;
    double nextHit;
  };
  void hit(Collider& other, bool first);

  std::vector<Touch> touching_;
};

}  // namespace sky
