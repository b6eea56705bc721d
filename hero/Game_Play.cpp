/*
 * Carries out the HUD's button presses for the hero's powers, flight, running and the pause and
 * level menus. Most actions come as a pair, one call switching animator flags, effects and cameras
 * on and its partner switching them off, so a press needs its release. Work that lasts over frames
 * goes through class-wide flags: Run() raises Force, which update() turns into movement, and fly()
 * raises Fly, which FlyingControl reads. OnClickFunction() handles the menu buttons by name,
 * through time scale, master volume and scene loads.
 */
#include "hero/Game_Play.h"

#include <limits>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/Image.h"
#include "mission/Level_Manager.h"
#include "objectives/Level_Complete.h"
#include "progress/StoredKeys.h"

namespace sky {

// Shared by the whole class rather than held per object, so other components can read them without
// a reference to this one.
ClassWide<bool> Game_Play::Force{false};
ClassWide<bool> Game_Play::CurrentForce{false};
ClassWide<bool> Game_Play::Fly{false};
ClassWide<std::int32_t> Game_Play::N{0};

SKY_DESCRIBE(Game_Play, d) {
  SKY_FIELD(d, ElectricPartical);
  SKY_FIELD(d, ElectricPartical1);
  SKY_FIELD(d, Pause_Penal);
  SKY_FIELD(d, Effect_image);
  SKY_FIELD(d, Partical_Effect);
  SKY_FIELD(d, FlyCamera);
  SKY_FIELD(d, PlayerCam);
  SKY_FIELD(d, current);
  SKY_FIELD(d, Elctric);
  SKY_FIELD(d, WindEffectImage);
  SKY_FIELD(d, JoyStick_FlyControl);
  SKY_FIELD(d, lazerEffect);
  SKY_FIELD(d, speed);
  SKY_FIELD(d, Button);
  SKY_FIELD(d, rb);
  d.handler("fly", &Game_Play::fly)
      .handler("flyNot", &Game_Play::flyNot)
      .handler("flyfreez", &Game_Play::flyfreez)
      .handler("Elactric", &Game_Play::Elactric)
      .handler("Elactricfreez", &Game_Play::Elactricfreez)
      .handler("kick", &Game_Play::kick)
      .handler("kickfreez", &Game_Play::kickfreez)
      .handler("Run", &Game_Play::Run)
      .handler("Runfreez", &Game_Play::Runfreez)
      .handler("LazerOn", &Game_Play::LazerOn)
      .handler("LazerOff", &Game_Play::LazerOff)
      .handler("Fire", &Game_Play::Fire)
      .handler("buttonClicked", &Game_Play::buttonClicked)
      .handler("OnClickFunction", &Game_Play::OnClickFunction);
}

// Looks the hero up afresh on each call and throws when there is none, so callers need no null
// test.
SceneObject& Game_Play::hero() const {
  SceneObject* found = scene().findWithTag("Player");
  if (found == nullptr) throw MissingReference("no active object tagged \"Player\"");
  return *found;
}

// Looks on the hero object itself, not its children.
Animator& Game_Play::heroAnimator() const {
  SceneObject& h = hero();
  if (auto* animator = h.getComponent<Animator>()) return *animator;
  throw MissingReference(h.path() + " has no Animator");
}

RigidBody& Game_Play::heroBody() const {
  SceneObject& h = hero();
  if (auto* body = h.getComponent<RigidBody>()) return *body;
  throw MissingReference(h.path() + " has no RigidBody");
}

// Hides the pictures only; the button objects stay active. Entries without an Image are skipped.
void Game_Play::setButtonImages(bool enabled) {
  for (const ObjectRef& b : Button)
    if (auto* image = b->getComponent<Image>()) image->setEnabled(enabled);
}

void Game_Play::start() {
  // The HUD comes up with the level in play, unless the countdown already failed it.
  if (!Level_Manager::failed()) time().setTimeScale(1.0f);
  // update(), fly() and the run push move the object held in rb, while the animator and body
  // helpers search by tag. With no tagged hero at this moment, rb keeps its value from the scene
  // file.
  if (SceneObject* found = scene().findWithTag("Player")) rb = found->ref();
  // The enemy count lives in the stored settings and outlasts a scene, so it is zeroed as play
  // begins.
  store().setInt(keys::Enemy, 0);
  log().line("Enmey Value" + std::to_string(store().getInt(keys::Enemy)));
}

void Game_Play::update() {
  // Along the hero's forward axis by speed x frame time, frozen with the time scale. Swept
  // through its capsule, so it stops at a wall (sliding along it) instead of passing through;
  // in open space that is the same move as a plain transform move.
  if (!Force) return;
  // With speed 6 and a frame of 0.02 seconds the push is 0.12 units. A time scale of 0 makes it
  // zero even while Force is still set.
  const glm::vec3 push = rb->transform().forward() * (speed * time().deltaTime());
  if (auto* capsule = rb->getComponent<CharacterCapsule>())
    capsule->move(push);
  else
    rb->transform().setPosition(rb->transform().position() + push);
}

// Gravity goes off before the lift, or the hero would start falling back at once. The lift is a
// single jump of 7 units up, from y 0 to y 7, set directly and not swept through the capsule.
void Game_Play::fly() {
  JoyStick_FlyControl->setActive(true);
  heroAnimator().setBool("IdleFly", true);
  heroBody().useGravity = false;
  rb->transform().setPosition(rb->transform().position() + glm::vec3(0.0f, 7.0f, 0.0f));
  FlyCamera->setActive(true);
  PlayerCam->setActive(false);
  Fly = true;
  setButtonImages(false);
}

// Leaves the hero at its height: with gravity back on, the body comes down by itself. Both flight
// animator flags are cleared, since either may be set when flight ends.
void Game_Play::flyNot() {
  JoyStick_FlyControl->setActive(false);
  Animator& animator = heroAnimator();
  animator.setBool("fly", false);
  animator.setBool("IdleFly", false);
  heroBody().useGravity = true;
  FlyCamera->setActive(false);
  PlayerCam->setActive(true);
  Effect_image->setActive(false);
  // Also a toggle request: the flight mode is switched off by the same flag that switched it on.
  Fly = true;
  setButtonImages(true);
}

void Game_Play::flyfreez() { Effect_image->setActive(false); }

// CurrentForce stays true until Elactricfreez() clears it, marking the time the power is on.
void Game_Play::Elactric() {
  Elctric->play();
  heroAnimator().setBool("Elc", true);
  ElectricPartical->setActive(true);
  ElectricPartical1->setActive(true);
  CurrentForce = true;
  Effect_image->setActive(true);
}

void Game_Play::Elactricfreez() {
  heroAnimator().setBool("Elc", false);
  CurrentForce = false;
  ElectricPartical->setActive(false);
  ElectricPartical1->setActive(false);
  Effect_image->setActive(false);
}

// A bool rather than a trigger, so it stays set until kickfreez() clears it.
void Game_Play::kick() { heroAnimator().setBool("kick", true); }

void Game_Play::kickfreez() { heroAnimator().setBool("kick", false); }

// Force is raised last, so if the hero or its Animator is missing, the throw comes before the push
// is switched on.
void Game_Play::Run() {
  heroAnimator().setBool("waik", true);
  WindEffectImage->setActive(true);
  current->play();
  Partical_Effect->setActive(true);
  Force = true;
}

// From the next update() on, the hero is no longer pushed.
void Game_Play::Runfreez() {
  heroAnimator().setBool("waik", false);
  Force = false;
  WindEffectImage->setActive(false);
  Partical_Effect->setActive(false);
}

void Game_Play::LazerOn() {
  Elctric->play();
  heroAnimator().setBool("lazer", true);  // the hero's figure takes the laser's stance
  lazerEffect->setActive(true);
  Effect_image->setActive(true);
}

// Plays the same sound as LazerOn(), so switching off is heard too.
void Game_Play::LazerOff() {
  Elctric->play();
  heroAnimator().setBool("lazer", false);
  lazerEffect->setActive(false);
  Effect_image->setActive(false);
}

void Game_Play::Fire() {}

void Game_Play::buttonClicked() { AudioSource::playOwn(*this); }

// Matching is case-sensitive, and a name that fits none of the tests does nothing, not even the
// click sound.
void Game_Play::OnClickFunction(std::string Name) {
  // Exact names; each test stands alone.
  if (Name == "Pause") {
    buttonClicked();
    Pause_Penal->setActive(true);
    audio().setMasterVolume(0.0f);
    // Stops game time as well as the picture: the run push becomes zero and FlyingControl's flinch
    // timer waits. "Resume" undoes this and the muting.
    time().setTimeScale(0.0f);
  }
  if (Name == "Resume") {
    buttonClicked();
    Pause_Penal->setActive(false);
    audio().setMasterVolume(1.0f);
    time().setTimeScale(1.0f);
  }
  if (Name == "Restart") {
    buttonClicked();
    // The volume is restored because "Pause" may have muted it. The time scale is left to start(),
    // which sets it to 1 unless the level has already failed.
    audio().setMasterVolume(1.0f);
    runtime().scenes().load("Gameplay");
  }
  if (Name == "Home") {
    buttonClicked();
    runtime().scenes().load("Main_Menu");
    audio().setMasterVolume(1.0f);
  }
  if (Name == "Next") {
    buttonClicked();
    audio().setMasterVolume(1.0f);
    // Saturating, so a stored value at the top cannot wrap around to a negative level.
    const std::int32_t level = store().getInt(keys::Levels);
    // A stored 8 becomes 9 and "Gameplay" loads; a stored 9 becomes 10, so the check below asks
    // for "Main_Menu" as well. The new value must be stored before that check, which reads it
    // back.
    store().setInt(keys::Levels, level == std::numeric_limits<std::int32_t>::max() ? level : level + 1);
    runtime().scenes().load("Gameplay");
    // Greater than 9: Next on level 9 already returns to the menu. The later request wins.
    if (store().getInt(keys::Levels) > 9) runtime().scenes().load("Main_Menu");
    time().setTimeScale(1.0f);
    Level_Complete::Adss = true;
  }
}

}  // namespace sky
