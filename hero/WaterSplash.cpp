/*
 * Detects the frame in which the hero enters this water by comparing it with the frame before, and
 * spawns a timed splash there. Enabled waters share one list, through which each asks the others
 * whether the hero was already swimming. Disabling a water forgets the hero, so enabling it again
 * around him makes no splash.
 */
#include "hero/WaterSplash.h"

#include <cmath>

#include <glm/mat4x4.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/EnabledList.h"

namespace sky {

SKY_DESCRIBE(WaterSplash, d) {
  SKY_FIELD(d, splash);
  SKY_FIELD(d, splashFor);
  SKY_FIELD(d, wade);
}

namespace {

EnabledList<WaterSplash>& enabledWaters() {
  static EnabledList<WaterSplash> list;
  return list;
}

}  // namespace

void WaterSplash::onEnable() { enabledWaters().add(this); }

void WaterSplash::onDisable() {
  enabledWaters().remove(this);
  seen_ = {};
}

bool WaterSplash::holds(const glm::vec3& point) const {
  const glm::mat4 world = transform().worldMatrix();
  const glm::vec3 local = glm::vec3(glm::inverse(world) * glm::vec4(point, 1.0f));
  // In its own space the sheet is a unit square, so 0.5 is its edge at any scale; height is
  // compared in world units, with no lower limit.
  const float surface = world[3].y;
  return std::abs(local.x) <= 0.5f && std::abs(local.z) <= 0.5f && point.y <= surface + wade;
}

void WaterSplash::update() {
  SceneObject* hero = scene().findWithTag("Player");
  if (hero == nullptr) return;
  const glm::vec3 at = hero->transform().position();
  const bool in = holds(at);
  bool wentIn = in && !inWater_ && seen_.get() == hero;
  // last_ must still hold the previous frame's position here, so it is overwritten only after this
  // loop.
  for (const WaterSplash* other : enabledWaters().items())
    if (wentIn && other != this && other->holds(last_)) wentIn = false;  // it was in the water already
  seen_ = hero->ref();
  inWater_ = in;
  last_ = at;
  if (!wentIn || !splash) return;
  const glm::vec3 onSurface(at.x, transform().worldMatrix()[3].y, at.z);
  SceneObject& burst = scene().instantiate(*splash, onSurface, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  scene().destroy(burst, splashFor);
}

}  // namespace sky
