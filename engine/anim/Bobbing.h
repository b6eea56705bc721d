#pragma once
// Bobbing: something afloat riding the waves. Each frame its object rises and falls by up to
// `height` metres about where content put it, and rolls and pitches by up to `tilt` degrees,
// once round every `period` seconds (the roll and pitch on periods of their own, a little
// longer, so the motion never quite repeats). Things afloat in different places are at
// different points of their swell. Game time: a paused game's sea holds still.
//
// Fields (scene files): height, tilt, period.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace sky {

class Bobbing : public Component {
  SKY_COMPONENT(Bobbing)
 public:
  float height = 0.12f;
  float tilt = 3.0f;
  float period = 3.5f;

  void awake() override;
  void update() override;

  // The offset from its rest pose `seconds` into the swell: rise in metres, roll and pitch in
  // degrees.
  glm::vec3 swellAt(double seconds) const;

 private:
  glm::vec3 restPosition_{0.0f};
  glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float phase_ = 0.0f;  // seconds into the swell where it began
};

}  // namespace sky
