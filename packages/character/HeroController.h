#pragma once
// HeroController: the third-person controller of the player's character, beside its
// locomotion behaviours. It fights and it dies.
//
// Melee: while the animator's bool "kick" is held the hero kicks, at once and then every
// kickInterval seconds (game time): each character with a Health within kickReach in front of
// it or at its side takes kickDamage, and the camera locks on to the last one hit. Each kick sounds a cue
// (AudioSource::playCue): "kickHit" when it lands, "kick" when it misses; health lost sounds
// "hurt". A kick holds the behaviour manager's temporary lock (kickLock) for kickInterval.
// Where it lands, a copy of kickSparks (when set) appears on the foe's side towards the hero, for
// kickSparksFor seconds: only a look, nothing in it takes part in play.
//
// Death: the first time its Health falls to 0 or below it drops its weapons (deactivates them),
// clears the camera's lock-on, shows "You are Dead!" on deadText, stops its behaviours
// (overriding them with deathBehaviour), and after respawnDelay seconds either respawns (when
// heroTemplate is set: a new hero from it at respawnPoint, this one destroyed) or runs the
// end-of-life routine. The game may install that routine; without one the scene restarts.
//
// Fields (scene files): kickReach, kickDamage, kickInterval, kickLock, kickSparks, kickSparksFor,
// deadText, weapons, camera, respawnDelay, heroTemplate, respawnPoint, deathBehaviour.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace sky {

class Animator;
class Health;
class OrbitCamera;
class Text;

class HeroController : public Component {
  SKY_COMPONENT(HeroController)
 public:
  float kickReach = 1.8f;
  float kickDamage = 35.0f;
  float kickInterval = 0.5f;
  std::int32_t kickLock = 3;
  TemplateRef kickSparks;
  float kickSparksFor = 1.0f;
  Ref<Text> deadText;
  std::vector<ObjectRef> weapons;
  Ref<OrbitCamera> camera;
  float respawnDelay = 3.0f;
  TemplateRef heroTemplate;
  ObjectRef respawnPoint;
  std::int32_t deathBehaviour = 9;

  using EndOfLife = void (*)(HeroController& hero);
  inline static EndOfLife endOfLifeRoutine = nullptr;

  bool dead() const { return dead_; }

  void awake() override;
  void update() override;

  // Delayed calls.
  void endKick();
  void endOfLife();
  void respawn();

 private:
  void kick();
  void die();
  void sparksOn(const Health& foe);

  Health* health_ = nullptr;
  Animator* animator_ = nullptr;
  bool dead_ = false;
  double nextKick_ = 0.0;
  bool kickHeld_ = false;
  float healthSeen_ = 0.0f;
};

}  // namespace sky
