/*
 * Adds up horizontal movement between frames and plays a cue per stride covered. Leaving the
 * ground, a teleport or a frame without time resets the sum.
 */
#include "packages/character/Footsteps.h"

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterCapsule.h"
#include "packages/locomotion/Motion.h"

namespace sky {

SKY_DESCRIBE(Footsteps, d) {
  SKY_FIELD(d, stride);
  SKY_FIELD(d, runSpeed);
}

namespace {

constexpr float kTeleport = 5.0f;  // metres in one frame: placed, not walked

}  // namespace

void Footsteps::awake() {
  capsule_ = &requiredOn<CharacterCapsule>(*this, "CharacterCapsule");
}

void Footsteps::onEnable() {
  last_ = transform().position();
  walked_ = 0.0f;
}

void Footsteps::update() {
  const glm::vec3 now = transform().position();
  const glm::vec3 moved{now.x - last_.x, 0.0f, now.z - last_.z};
  // Updated before the early return, so ground covered in the air is not counted on landing.
  last_ = now;
  const float distance = glm::length(moved);
  const float dt = time().deltaTime();
  if (!capsule_->isGrounded() || distance > kTeleport || dt <= 0.0f) {
    walked_ = 0.0f;
    return;
  }
  walked_ += distance;
  if (walked_ < stride) return;
  // Keeps the remainder for the next step: with stride 1.6, 3.5 walked leaves 0.3. Two strides in
  // one frame still sound one cue.
  walked_ -= stride * static_cast<float>(static_cast<int>(walked_ / stride));
  AudioSource::playCue(*this, distance / dt > runSpeed ? "run" : "step");
}

}  // namespace sky
