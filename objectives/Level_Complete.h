#pragma once
// Level_Complete's class-wide state. Adss arms its fight-level completion check; it starts
// raised and the gameplay panel's "Next" raises it again for the next level.
#include "engine/core/ClassWide.h"

namespace sky {

class Level_Complete {
 public:
  static ClassWide<bool> Adss;
};

}  // namespace sky
