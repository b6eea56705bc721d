/*
 * Adds the fighting parts to the hero that the base rig has already settled on the ground, and
 * runs one frame before a test sees them.
 */
#include "tests/packages/character/FightRig.h"

#include "engine/core/Scene.h"
#include "engine/physics/CharacterCapsule.h"

namespace sky::test {

FightRig::FightRig() {
  Scene& s = world.rt.scene();
  auto& text = s.createObject("DeadText");
  deadText = &text.addComponent<Text>();
  text.setActive(false);
  weapon = &s.createObject("Laser", hero);
  health = &hero->addComponent<Health>();
  animator = &hero->addComponent<Animator>();
  controller = &hero->addComponent<HeroController>();
  controller->deadText = deadText->refAs<Text>();
  controller->weapons = {weapon->ref()};
  controller->camera = camera->refAs<OrbitCamera>();
  world.rt.frame(0.02);
}

EnemyAI& FightRig::enemy(const std::string& name, const glm::vec3& at, float hp) {
  // Built detached and attached last, so tag, place and maximum health are set before the enemy
  // enters the scene.
  auto e = world.rt.scene().createDetached(name);
  e->setTag("Enemy");
  e->transform().setPosition(at);
  auto& c = e->addComponent<CharacterCapsule>();
  c.center = {0, 0.9f, 0};
  c.radius = 0.4f;
  c.height = 1.8f;
  auto& h = e->addComponent<Health>();
  h.maxHealth = hp;
  e->addComponent<Animator>();
  auto& ai = e->addComponent<EnemyAI>();
  world.rt.scene().attach(std::move(e));
  return ai;
}

void FightRig::kickFor(double s) {
  animator->setBool("kick", true);  // what the HUD's kick button does
  seconds(s);
  animator->setBool("kick", false);
  // One frame with the flag down lets the release be noticed; without it, two calls in a row would
  // look like one long hold.
  seconds(0.02);
}

}  // namespace sky::test
