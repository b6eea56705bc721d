#pragma once
// unlock: with the level selection, hides the lock icons of the open levels when it starts.
// "UnlockStatus" keeps the highest level ever completed ("Unlock" follows the latest one), and
// with it at k the first k + 1 icons are hidden: the first level is always open, and each
// completed level opens the next. Icons are only ever hidden, never shown again.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace sky {

class unlock : public Component {
  SKY_COMPONENT(unlock)
 public:
  // The lock icons of the level buttons, level 1's first.
  std::vector<ObjectRef> Locks;
  std::int32_t loci = 0;  // not used

  void start() override;
};

}  // namespace sky
