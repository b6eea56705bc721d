/*
 * Adds a fixed turn about the object's own x axis each update.
 */
#include "hero/tyrerotate.h"

#include "engine/core/Transform.h"

namespace sky {

SKY_DESCRIBE(tyrerotate, d) {}

void tyrerotate::update() { transform().rotate({5.0f, 0.0f, 0.0f}, Space::Self); }

}  // namespace sky
