#pragma once
// StoredChoice: on the parent of a row or grid of buttons that each store a choice (the level
// tiles), marks the one chosen: the child whose place among its siblings is the stored integer
// `key` minus `first`. The marked button is drawn with a bright frame, so the choice shows when
// it is made and again when the screen comes back.
//
// Fields (scene files): key, first (the stored value of the first child).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace sky {

class StoredChoice : public Component {
  SKY_COMPONENT(StoredChoice)
 public:
  std::string key;
  std::int32_t first = 0;

  void update() override;
};

}  // namespace sky
