/*
 * Watches the hero's health and the animator's "kick" flag each frame, and turns them into kicks,
 * sounds and a single death. A kick takes the behaviour manager's lock, gathers the characters in
 * reach, damages them and leaves a delayed endKick() to free the lock. Death sets dead_, which
 * stops the frame work for good, and leaves the ending to one delayed call: respawn() or
 * endOfLife().
 */
#include "packages/character/HeroController.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/Text.h"
#include "packages/character/Health.h"
#include "packages/locomotion/BehaviourManager.h"
#include "packages/locomotion/Motion.h"
#include "packages/locomotion/OrbitCamera.h"

namespace sky {

namespace {
// The cosine past which a character counts as behind the hero (about 107 degrees off).
constexpr float kBehind = -0.3f;
}  // namespace

SKY_DESCRIBE(HeroController, d) {
  SKY_FIELD(d, kickReach);
  SKY_FIELD(d, kickDamage);
  SKY_FIELD(d, kickInterval);
  SKY_FIELD(d, kickLock);
  SKY_FIELD(d, kickSparks);
  SKY_FIELD(d, kickSparksFor);
  SKY_FIELD(d, deadText);
  SKY_FIELD(d, weapons);
  SKY_FIELD(d, camera);
  SKY_FIELD(d, respawnDelay);
  SKY_FIELD(d, heroTemplate);
  SKY_FIELD(d, respawnPoint);
  SKY_FIELD(d, deathBehaviour);
  // These names are the ones kick() and die() pass to invoke(), so change both places together.
  d.handler("endKick", &HeroController::endKick);
  d.handler("endOfLife", &HeroController::endOfLife);
  d.handler("respawn", &HeroController::respawn);
}

void HeroController::awake() {
  health_ = &requiredOn<Health>(*this, "Health");
  animator_ = object().getComponent<Animator>();
  healthSeen_ = health_->currentHealth;
}

void HeroController::update() {
  if (dead_ || health_ == nullptr) return;
  // Compared with the last frame's value, so several hits within one frame sound one cue. Healing
  // makes no sound but raises the mark for the next loss.
  if (health_->currentHealth < healthSeen_) AudioSource::playCue(*this, "hurt");
  healthSeen_ = health_->currentHealth;
  if (health_->depleted()) {
    die();
    return;
  }
  const bool held = animator_ != nullptr && animator_->getBool("kick");
  // A fresh press kicks at once; holding on kicks again every interval.
  if (held && (!kickHeld_ || time().time() >= nextKick_)) kick();
  kickHeld_ = held;
}

void HeroController::kick() {
  auto* manager = object().getComponent<BehaviourManager>();
  if (manager != nullptr && !manager->lock(kickLock)) return;  // mid-jump, say
  // Set only once the lock is granted: a held kick that was refused does not wait out a new
  // interval before trying again.
  nextKick_ = time().time() + kickInterval;
  invoke("endKick", kickInterval);
  PhysicsSystem* physics = runtime().physics();
  if (physics == nullptr) return;
  const Transform& t = transform();
  const glm::vec3 chest = t.position() + glm::vec3(0.0f, 1.0f, 0.0f);
  std::vector<Health*> hit;
  for (Collider* c : physics->overlapSphere(chest, kickReach)) {
    Health* h = Health::of(c->object());
    // A character with several colliders in the sphere turns up once for each of them; the search
    // in hit makes it take damage once per kick.
    if (h == nullptr || h == health_ || std::find(hit.begin(), hit.end(), h) != hit.end()) continue;
    glm::vec3 to = h->transform().position() - t.position();
    // Height is left out so that only the heading counts. A foe straight to the side gives a
    // cosine of 0 and is hit, one straight behind gives -1 and is skipped. A foe on the hero's own
    // spot has no heading and is hit.
    to.y = 0.0f;
    // In front or at the side, not behind: a foe beside the hero is within the kick's sweep.
    if (glm::length(to) > 1e-4f && glm::dot(glm::normalize(to), t.forward()) <= kBehind) continue;
    hit.push_back(h);
  }
  for (Health* h : hit) {
    h->takeDamage(kickDamage);
    sparksOn(*h);
    if (OrbitCamera* cam = camera.get()) cam->lockOnTarget = h->object().ref();
  }
  AudioSource::playCue(*this, hit.empty() ? "kick" : "kickHit");
}

void HeroController::sparksOn(const Health& foe) {
  if (!kickSparks) return;
  // On the foe's side towards the hero, at the height a kick meets: chest high on a grown-up.
  const glm::vec3 hero = transform().position();
  const glm::vec3 at = foe.transform().position();
  glm::vec3 back = hero - at;
  back.y = 0.0f;
  const float apart = glm::length(back);
  // With no distance between them, the foe is treated as standing right in front of the hero.
  const glm::vec3 towards = apart > 1e-4f ? back / apart : -transform().forward();
  // At 1 unit apart the sparks sit 0.35 from the foe's centre; at 0.4 apart they sit 0.2 from it,
  // so they never pass the midpoint towards the hero.
  const glm::vec3 contact = at + towards * std::min(0.35f, apart * 0.5f) + glm::vec3(0.0f, 1.0f, 0.0f);
  SceneObject& burst = scene().instantiate(*kickSparks, contact, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  scene().destroy(burst, kickSparksFor);
}

void HeroController::endKick() {
  if (auto* manager = object().getComponent<BehaviourManager>()) manager->unlock(kickLock);
}

void HeroController::die() {
  // From here update() returns early, so this runs once per hero.
  dead_ = true;
  for (const ObjectRef& w : weapons)
    if (SceneObject* o = w.get()) o->setActive(false);
  if (OrbitCamera* cam = camera.get()) cam->clearLockOn();
  if (Text* text = deadText.get()) {
    text->text = "You are Dead!";
    text->object().setActive(true);
  }
  // While an override stands, moves() is false for every code, which halts walking and flying
  // alike.
  if (auto* manager = object().getComponent<BehaviourManager>()) manager->overrideWith(deathBehaviour);
  invoke(heroTemplate ? "respawn" : "endOfLife", respawnDelay);
}

void HeroController::endOfLife() {
  if (endOfLifeRoutine != nullptr) {
    endOfLifeRoutine(*this);
    return;
  }
  runtime().scenes().load(scene().name());
}

void HeroController::respawn() {
  if (!heroTemplate) return;
  // Without a respawn point the new hero appears where this one is now.
  const Transform& at = respawnPoint ? respawnPoint->transform() : transform();
  scene().instantiate(*heroTemplate, at.position(), at.rotation());
  if (Text* text = deadText.get()) text->object().setActive(false);
  // Comes last because `at` may be this object's own transform.
  scene().destroy(object());
}

}  // namespace sky
