#pragma once
// The physics world the game runs on (Bullet). Install it before the first scene is loaded:
//   runtime.setPhysics(sky::makeBulletPhysics(runtime));
// Colliders and bodies already live in the runtime's scene are taken in as well.
#include <memory>

#include "engine/physics/PhysicsSystem.h"

namespace sky {

class Runtime;

std::unique_ptr<PhysicsSystem> makeBulletPhysics(Runtime& runtime);

}  // namespace sky
