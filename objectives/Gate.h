#pragma once
// Gate: opens while something is in its trigger volume. It does not count what is inside: the
// first body to leave closes it, even with another still in.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace sky {

class Gate : public Component {
  SKY_COMPONENT(Gate)
 public:
  Ref<Animator> anm;  // bool parameter "IsOpen"

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
};

}  // namespace sky
