/*
 * Moves the character on the ground once per physics step: the stick gives the horizontal step,
 * and verticalSpeed_ carries jumps and falls from one step to the next. A jump takes the manager's
 * lock with this behaviour's code and holds it until the capsule lands.
 */
#include "packages/locomotion/GroundMove.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/VirtualAxes.h"
#include "engine/physics/CharacterCapsule.h"
#include "packages/locomotion/BehaviourManager.h"
#include "packages/locomotion/Motion.h"
#include "packages/locomotion/OrbitCamera.h"

namespace sky {

SKY_DESCRIBE(GroundMove, d) {
  SKY_FIELD(d, behaviourCode);
  SKY_FIELD(d, horizontalAxis);
  SKY_FIELD(d, verticalAxis);
  SKY_FIELD(d, walkSpeed);
  SKY_FIELD(d, runSpeed);
  SKY_FIELD(d, runFrom);
  SKY_FIELD(d, jumpSpeed);
  SKY_FIELD(d, gravity);
  SKY_FIELD(d, camera);
  d.handler("Jump", &GroundMove::Jump);
}

void GroundMove::awake() {
  manager_ = &requiredOn<BehaviourManager>(*this, "BehaviourManager");
  capsule_ = &requiredOn<CharacterCapsule>(*this, "CharacterCapsule");
}

void GroundMove::fixedUpdate() {
  moving_ = running_ = false;
  if (!manager_ || !capsule_ || !manager_->moves(behaviourCode)) {
    // Cleared so that no old fall speed or waiting jump comes back when this behaviour takes over
    // again.
    verticalSpeed_ = 0.0f;
    jumpRequested_ = false;
    return;
  }
  const float dt = time().fixedDeltaTime();
  const VirtualAxes& axes = runtime().axes();
  const float h = axes.get(horizontalAxis);
  const float v = axes.get(verticalAxis);
  const OrbitCamera* cam = camera.get();
  const glm::vec3 forward = cam ? cam->groundForward() : glm::vec3(0, 0, 1);
  const glm::vec3 right = cam ? cam->groundRight() : glm::vec3(1, 0, 0);
  glm::vec3 wish = forward * v + right * h;
  const float deflection = std::min(glm::length(wish), 1.0f);
  glm::vec3 step(0.0f);
  if (deflection > 0.05f) {
    moving_ = true;
    // Deflection picks the gait but does not scale the speed: with the defaults 0.5 walks at 3 and
    // 0.7 or more runs at 8.
    running_ = deflection >= runFrom;
    step = glm::normalize(wish) * (running_ ? runSpeed : walkSpeed);
    faceAlong(transform(), wish);
  }

  if (jumpRequested_ && capsule_->isGrounded() && manager_->lock(behaviourCode)) verticalSpeed_ = jumpSpeed;
  // Dropped even if the jump was refused, so a press in the air does not fire on landing.
  jumpRequested_ = false;
  verticalSpeed_ -= gravity * dt;
  step.y = verticalSpeed_;
  const CharacterMove moved = capsule_->move(step * dt);
  // The speed test matters on take-off: if the capsule still reports ground while rising, the jump
  // must not be cancelled or its lock freed.
  if (moved.grounded && verticalSpeed_ <= 0.0f) {
    verticalSpeed_ = 0.0f;
    manager_->unlock(behaviourCode);  // landed from a jump
  }
  // Without this the character would hang under a ceiling until gravity had used up the rise.
  if (moved.above && verticalSpeed_ > 0.0f) verticalSpeed_ = 0.0f;
  holdBodyStill(object());
}

}  // namespace sky
