/*
 * Switches the character between walking and flying on request, and moves it while it flies.
 * update() handles the request and drops flying once another behaviour is current; fixedUpdate()
 * then reads the shared inputs and moves the capsule. The switch writes the manager's current
 * behaviour directly, and changes the capsule's direction and the camera's look point along with
 * it.
 */
#include "packages/locomotion/FlightMode.h"

#include <glm/geometric.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterCapsule.h"
#include "packages/locomotion/BehaviourManager.h"
#include "packages/locomotion/Motion.h"
#include "packages/locomotion/OrbitCamera.h"

namespace sky {

ClassWide<float> FlightMode::horizontal{0.0f};
ClassWide<float> FlightMode::vertical{0.0f};

SKY_DESCRIBE(FlightMode, d) {
  SKY_FIELD(d, behaviourCode);
  SKY_FIELD(d, flySpeed);
  SKY_FIELD(d, camera);
  SKY_FIELD(d, flightTargetOffset);
  SKY_FIELD(d, flying);
}

namespace {
constexpr std::int32_t kUpright = 1;
constexpr std::int32_t kLengthways = 2;
}  // namespace

void FlightMode::awake() {
  manager_ = &requiredOn<BehaviourManager>(*this, "BehaviourManager");
  capsule_ = &requiredOn<CharacterCapsule>(*this, "CharacterCapsule");
}

void FlightMode::update() {
  if (!manager_) return;
  toggle();
  flying = flying && manager_->isCurrent(behaviourCode);
}

void FlightMode::toggle() {
  BehaviourManager& m = *manager_;
  const bool requested = toggleRequest != nullptr && *toggleRequest;
  // A request made while another behaviour overrides or holds the lock waits for its frame;
  // two requests before then are one.
  if (!requested || m.isOverriding() || (m.temporaryLock != 0 && m.temporaryLock != m.defaultBehaviour)) return;
  flying = !flying;
  *toggleRequest = false;
  // A lock with the default behaviour's code is a jump in progress, which does not block the
  // switch. It is freed here because GroundMove unlocks on landing only while it is the current
  // behaviour.
  if (m.temporaryLock == m.defaultBehaviour) m.temporaryLock = 0;
  if (flying) {
    if (m.currentBehaviour == m.defaultBehaviour) m.currentBehaviour = behaviourCode;
    capsule_->direction = kLengthways;
    if (OrbitCamera* cam = camera.get()) cam->targetOffset = flightTargetOffset;
  } else {
    capsule_->direction = kUpright;
    if (OrbitCamera* cam = camera.get()) cam->resetTargetOffsets();
    if (m.currentBehaviour == behaviourCode) m.currentBehaviour = m.defaultBehaviour;
  }
}

void FlightMode::fixedUpdate() {
  // An override leaves flying and the current behaviour as they were, so moves() has to be asked
  // as well.
  if (!manager_ || !flying || !manager_->moves(behaviourCode)) return;
  const OrbitCamera* cam = camera.get();
  const glm::vec3 forward = cam ? cam->groundForward() : glm::vec3(0, 0, 1);
  const glm::vec3 right = cam ? cam->groundRight() : glm::vec3(1, 0, 0);
  glm::vec3 course = forward * verticalInput() + right * horizontalInput();
  const float length = glm::length(course);
  // Only longer courses are shortened: inputs of 1 and 1 give 1.41 and are cut to 1, while a
  // single input of 0.5 stays and flies at half of flySpeed.
  if (length > 1.0f) course /= length;
  if (length > 1e-4f) faceAlong(transform(), course);
  // No gravity: height changes only by what lifts or lowers the character from outside.
  capsule_->move(course * flySpeed * time().fixedDeltaTime());
  holdBodyStill(object());
}

}  // namespace sky
