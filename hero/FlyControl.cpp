/*
 * Reads the flight stick's vertical axis each frame, passes it to FlightMode's shared inputs, and
 * sets the hero's animator flags and wind effect by the stick's range. The class-wide not_
 * remembers forward flight, so that a stick back in the dead zone restores hovering once.
 */
#include "hero/FlyControl.h"

#include "engine/anim/Animator.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/VirtualAxes.h"
#include "packages/locomotion/FlightMode.h"

namespace sky {

ClassWide<bool> FlyControl::not_{false};

SKY_DESCRIBE(FlyControl, d) { SKY_FIELD(d, WindEffect); }

namespace {

// Throws instead of returning null, so callers use the result unchecked. The Animator may sit on a
// child of the hero.
Animator& heroAnimator(Scene& scene) {
  SceneObject* hero = scene.findWithTag("Player");
  if (!hero) throw MissingReference("no active object tagged \"Player\"");
  Animator* anim = hero->getComponentInChildren<Animator>();
  if (!anim) throw MissingReference("the hero " + hero->path() + " has no Animator");
  return *anim;
}

}  // namespace

void FlyControl::update() {
  const float s = runtime().axes().get("Vertical_1");
  // Both inputs take the vertical axis; "Horizontal_1" is not read.
  FlightMode::horizontal = s;
  FlightMode::vertical = s;
  if (s > 0.1f) {
    Animator& anim = heroAnimator(scene());
    anim.setBool("fly", true);
    anim.setBool("IdleFly", false);
    WindEffect->setActive(true);
    // Arms the dead-zone branch: a stick going from 0.6 to 0.05 enters it on the next update,
    // which clears the flag, so further frames at 0.05 change nothing.
    not_ = true;
  } else if (s < 0.0f) {
    Animator& anim = heroAnimator(scene());
    anim.setBool("fly", false);
    anim.setBool("IdleFly", true);
    WindEffect->setActive(false);
  } else if (not_ && FlightMode::horizontal <= 0.1f) {
    heroAnimator(scene()).setBool("IdleFly", true);
    not_ = false;
    WindEffect->setActive(false);
  }
}

}  // namespace sky
