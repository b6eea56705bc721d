#pragma once
// RollingWheel: a vehicle's wheel that turns about its own X axis as far as the vehicle rolls.
// Each frame, after everything has moved, it turns by the distance its centre went along the
// vehicle's forward (its parent's +Z) over its radius: forward turns it forward, reversing turns
// it back, sliding sideways or standing still leaves it. Motion in game time, so a paused game's
// wheels rest too.
//
// Fields (scene files): radius, the wheel's in metres as drawn (a "wheel" Look is 1 across:
// half its scale).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace sky {

class RollingWheel : public Component {
  SKY_COMPONENT(RollingWheel)
 public:
  float radius = 0.35f;

  void awake() override;
  void onEnable() override;
  void lateUpdate() override;

  // Radians turned since it woke, forward positive.
  double turned() const { return turned_; }

 private:
  glm::quat rest_{1.0f, 0.0f, 0.0f, 0.0f};  // the local rotation it turns from
  glm::vec3 last_{0.0f};
  double turned_ = 0.0;
};

}  // namespace sky
