/*
 * Halts two path-driven vehicles by disabling their movers rather than pausing them; nothing in
 * this class enables them again.
 */
#include "objectives/Stop.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "packages/paths/PathMover.h"

namespace sky {

SKY_DESCRIBE(Stop, d) {
  SKY_FIELD(d, Bus);
  SKY_FIELD(d, Truck);
}

void Stop::onTriggerEnter(Collider& other) {
  if (!other.object().compareTag("Player1")) return;
  PathMover::on(Bus, "Bus").setEnabled(false);
  PathMover::on(Truck, "Truck").setEnabled(false);
}

}  // namespace sky
