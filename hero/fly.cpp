/*
 * Pushes Partical's body along world z in each frame the class-wide CurrentForce is set, and puts
 * the object back at the origin in the others.
 */
#include "hero/fly.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "hero/Game_Play.h"

namespace sky {

SKY_DESCRIBE(fly, d) { SKY_FIELD(d, Partical); }

void fly::update() {
  if (Game_Play::CurrentForce) {
    auto* body = Partical->getComponent<RigidBody>();
    if (!body) throw MissingReference("Partical " + Partical->path() + " has no RigidBody");
    body->addForce({0.0f, 0.0f, 100.0f});
  } else {
    Partical->transform().setPosition({0.0f, 0.0f, 0.0f});
  }
}

}  // namespace sky
