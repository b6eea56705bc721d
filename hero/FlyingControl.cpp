/*
 * Switches between flight and ground controls by Game_Play::Fly, and moves the hero up or down
 * while that flag is set. FlyBtn stores the climb request in canFly, climbOrSink() acts on it, and
 * contactTest() then cancels it on touching something, so a contact takes effect on the next
 * frame's step. Fire contact is separate: it triggers a flinch, then waits for a timer.
 */
#include "hero/FlyingControl.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "hero/Game_Play.h"
#include "packages/locomotion/Motion.h"

namespace sky {

SKY_DESCRIBE(FlyingControl, d) {
  SKY_FIELD(d, gravity);
  SKY_FIELD(d, maxHieght);
  SKY_FIELD(d, animController);
  SKY_FIELD(d, flyingCam);
  SKY_FIELD(d, flyinControls);
  SKY_FIELD(d, thirdPersonControls);
  SKY_FIELD(d, ActionButtons);
  SKY_FIELD(d, canFly);
  SKY_FIELD(d, fireEffect);
  d.handler("FlyBtn", &FlyingControl::FlyBtn);
  d.handler("fireHealthWait", &FlyingControl::fireHealthWait);
  d.handler("TimeScale", &FlyingControl::TimeScale);
}

// Overrides whatever the scene file set for canFly and animController.
void FlyingControl::start() {
  canFly = false;
  animController = requiredOn<Animator>(*this, "Animator").refAs<Animator>();
}

void FlyingControl::FlyBtn(bool value) {
  log().line("Flying bUTTON");
  canFly = value;
}

void FlyingControl::fireHealthWait() { fireEffect = true; }

void FlyingControl::TimeScale() { time().setTimeScale(0.0f); }

void FlyingControl::update() {
  if (Game_Play::Fly) {
    thirdPersonControls->setActive(false);
    flyinControls->setActive(true);
    ActionButtons->setActive(false);
    climbOrSink();
  } else {
    flyinControls->setActive(false);
    thirdPersonControls->setActive(true);
    ActionButtons->setActive(true);
  }
  // After the climb step of the same frame.
  contactTest();
}

// The hero must have a RigidBody, whether climbing or sinking.
void FlyingControl::climbOrSink() {
  Transform& t = transform();
  RigidBody& body = requiredOn<RigidBody>(*this, "RigidBody");
  if (canFly) {
    log().line("Flying bUTTON plus");
    animController->setBool("isFlying", true);
    // The height is tested before the step, so the climb can pass the limit by up to one step:
    // with maxHieght 10, a hero at exactly 10 still moves to 10.02 and then stops.
    if (t.position().y <= maxHieght) t.translate({0.0f, kClimbStep, 0.0f}, Space::Self);
    // A kinematic body is not pulled by gravity, so the climb steps are not undone by the physics.
    body.isKinematic = true;
    flyingCam->setEnabled(true);  // never disabled here
  } else {
    log().line("Flying bUTTON -");
    animController->setBool("isFlying", false);
    body.isKinematic = false;
    // Here gravity is a distance per frame, not an acceleration: the default 0.1 at 60 frames a
    // second sinks 6 units a second.
    t.translate({0.0f, -gravity, 0.0f}, Space::Self);
  }
}

void FlyingControl::contactTest() {
  PhysicsSystem* physics = runtime().physics();
  if (!physics) return;  // no world, nothing to touch
  const auto& capsule = requiredOn<CapsuleCollider>(*this, "CapsuleCollider");
  const glm::vec3 centre = transform().position() + capsule.center;
  physics->overlapSphere(centre, kContactRadius, touching_);
  // The sphere surrounds the hero's own capsule, so colliders tagged "Player" are ignored. One
  // other collider is enough, and canFly then stays false until FlyBtn(true) is called again.
  for (Collider* c : touching_)
    if (!c->object().compareTag("Player")) {
      canFly = false;
      return;
    }
}

// Runs repeatedly while the hero stays in the fire, so fireEffect is dropped first and the later
// calls return early until fireHealthWait() raises it.
void FlyingControl::onTriggerStay(Collider& other) {
  if (!other.object().compareTag("fire") || !fireEffect) return;
  fireEffect = false;
  animController->setTrigger("hit");
  invoke("fireHealthWait", 1.0);  // game time: a paused game re-arms nothing
}

}  // namespace sky
