/*
 * Builds the ground, the hero with his movement behaviours and the following camera, then lets
 * physics settle before a test starts.
 */
#include "tests/packages/locomotion/LocomotionRig.h"

#include "engine/core/Scene.h"

namespace sky::test {

ClassWide<bool> LocomotionRig::request{false};

// The toggle pointer is saved first, in the initialiser list, before class-wide state is reset and
// the pointer is turned to the rig's own flag; the destructor puts it back.
LocomotionRig::LocomotionRig() : previousRequest_(FlightMode::toggleRequest) {
  resetClassWideState();
  FlightMode::toggleRequest = &request;
  world.box("Ground", {0, -0.5f, 0}, {200, 1, 200});
  auto h = world.rt.scene().createDetached("Hero");
  h->setTag("Player");
  capsule = &h->addComponent<CharacterCapsule>();
  capsule->center = {0, 0.9f, 0};
  capsule->radius = 0.4f;
  capsule->height = 1.8f;
  manager = &h->addComponent<BehaviourManager>();
  ground = &h->addComponent<GroundMove>();
  flight = &h->addComponent<FlightMode>();
  hero = &world.rt.scene().attach(std::move(h));
  auto& rig = world.rt.scene().createObject("PlayerCam");
  camera = &rig.addComponent<OrbitCamera>();
  camera->target = hero->ref();
  ground->camera = camera->refAs<OrbitCamera>();
  flight->camera = camera->refAs<OrbitCamera>();
  seconds(0.2);  // settled on the ground
}

LocomotionRig::~LocomotionRig() { FlightMode::toggleRequest = previousRequest_; }

// Adding 0.5 before the cut to int rounds to the nearest frame: 0.2 s gives 10.5 and so 10 frames.
void LocomotionRig::seconds(double s) { world.rt.runFrames(static_cast<int>(s / 0.02 + 0.5), 0.02); }

glm::vec3 LocomotionRig::position() const { return hero->transform().position(); }

}  // namespace sky::test
