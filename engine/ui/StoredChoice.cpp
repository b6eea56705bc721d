/*
 * Compares each child's place with a stored choice on every update and marks its button to match.
 */
#include "engine/ui/StoredChoice.h"

#include "engine/core/SceneObject.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/Button.h"

namespace sky {

SKY_DESCRIBE(StoredChoice, d) {
  SKY_FIELD(d, key);
  SKY_FIELD(d, first);
}

void StoredChoice::update() {
  // Widened to 64 bits so that the subtraction cannot overflow.
  const std::int64_t chosen = std::int64_t{store().getInt(key)} - first;
  std::int64_t place = 0;
  for (const auto& child : object().children()) {
    if (auto* b = child->getComponent<Button>()) b->setChosen(place == chosen);
    // A child without a Button still takes up a place.
    ++place;
  }
}

}  // namespace sky
