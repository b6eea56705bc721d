/*
 * Spawns a copy of the explosion at this object's own position, not the contact point, and
 * schedules its removal.
 */
#include "hero/hitfx.h"

#include "engine/core/Scene.h"

namespace sky {

SKY_DESCRIBE(hitfx, d) { SKY_FIELD(d, explosion); }

void hitfx::onCollisionEnter(Collider& /*other*/) {
  if (!explosion) throw MissingReference("explosion is not set");
  SceneObject& blast = scene().instantiate(*explosion, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  scene().destroy(blast, 5.0);
}

}  // namespace sky
