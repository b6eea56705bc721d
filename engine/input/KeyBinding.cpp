/*
 * Describes the binding's fields and gives its label, or the object's name without one.
 */
#include "engine/input/KeyBinding.h"

#include "engine/core/SceneObject.h"

namespace sky {

SKY_DESCRIBE(KeyBinding, d) {
  SKY_FIELD(d, key);
  SKY_FIELD(d, padButton);
  SKY_FIELD(d, label);
}

std::string KeyBinding::shownLabel() const { return label.empty() ? object().name() : label; }

}  // namespace sky
