#pragma once
// Footsteps: a step each time the character has covered a stride on the ground, so the steps
// come quicker the faster it goes: the cue "step" (AudioSource::playCue), or "run" above runSpeed.
// Nothing sounds in the air, and a jump of more than a few metres in one frame (the character
// placed at a level's start) is not a walk.
//
// Fields (scene files): stride (metres a step), runSpeed (metres a second). Needs a
// CharacterCapsule on its object.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace sky {

class CharacterCapsule;

class Footsteps : public Component {
  SKY_COMPONENT(Footsteps)
 public:
  float stride = 1.6f;
  float runSpeed = 6.0f;

  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  CharacterCapsule* capsule_ = nullptr;
  glm::vec3 last_{0.0f};
  float walked_ = 0.0f;
};

}  // namespace sky
