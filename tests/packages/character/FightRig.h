#pragma once
// The locomotion rig's character made a fighting hero (health, animator, controller, a "You
// are Dead!" text and a weapon), and enemies placed around it on the same ground.
#include <string>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "packages/character/EnemyAI.h"
#include "packages/character/Health.h"
#include "packages/character/HeroController.h"
#include "tests/packages/locomotion/LocomotionRig.h"

namespace sky::test {

struct FightRig : LocomotionRig {
  FightRig();

  // An enemy standing at the place, facing the hero, with the given health.
  EnemyAI& enemy(const std::string& name, const glm::vec3& at, float health = 60.0f);
  // The kick button held for that long, then released.
  void kickFor(double s);

  Health* health = nullptr;
  Animator* animator = nullptr;
  HeroController* controller = nullptr;
  Text* deadText = nullptr;
  SceneObject* weapon = nullptr;
};

}  // namespace sky::test
