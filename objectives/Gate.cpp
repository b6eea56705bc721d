/*
 * Mirrors trigger contact into one animator bool; the collider is ignored, so any tag counts.
 */
#include "objectives/Gate.h"

namespace sky {

SKY_DESCRIBE(Gate, d) { SKY_FIELD(d, anm); }

void Gate::onTriggerEnter(Collider& /*other*/) { anm->setBool("IsOpen", true); }

void Gate::onTriggerExit(Collider& /*other*/) { anm->setBool("IsOpen", false); }

}  // namespace sky
