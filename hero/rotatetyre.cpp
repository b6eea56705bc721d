/*
 * Turns this wheel by a fixed step in each frame the linked car's walk flag is set, looking the
 * car's avoidtrafic up afresh.
 */
#include "hero/rotatetyre.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "objectives/avoidtrafic.h"

namespace sky {

SKY_DESCRIBE(rotatetyre, d) { SKY_FIELD(d, mycar); }

void rotatetyre::update() {
  auto* traffic = mycar->getComponent<avoidtrafic>();
  if (!traffic) throw MissingReference("mycar " + mycar->path() + " has no avoidtrafic");
  if (traffic->walk) transform().rotate({10.0f, 0.0f, 0.0f}, Space::Self);
}

}  // namespace sky
