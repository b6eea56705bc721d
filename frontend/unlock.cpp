#include "frontend/unlock.h"

#include "engine/core/SceneObject.h"
#include "engine/store/StoredSettings.h"
#include "progress/StoredKeys.h"

namespace sky {

SKY_DESCRIBE(unlock, d) {
  SKY_FIELD(d, Locks);
  SKY_FIELD(d, loci);
}

void unlock::start() {
  if (store().getInt(keys::UnlockStatus) < store().getInt(keys::Unlock))
    store().setInt(keys::UnlockStatus, store().getInt(keys::Unlock));
  // "UnlockStatus" is read again before each pass; the loop ends at the last icon.
  for (std::int32_t i = 0; i <= store().getInt(keys::UnlockStatus) && static_cast<std::size_t>(i) < Locks.size(); ++i)
    Locks[static_cast<std::size_t>(i)]->setActive(false);
}

}  // namespace sky
