/*
 * Clamps the tagged hero's position to a box once a frame, and puts it back on its last grounded
 * point when it drops below a fall line. The clamp comes first, so the remembered point lies
 * inside the box on x and z.
 */
#include "hero/CityBounds.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterCapsule.h"

namespace sky {

SKY_DESCRIBE(CityBounds, d) {
  SKY_FIELD(d, min);
  SKY_FIELD(d, max);
  SKY_FIELD(d, fallLine);
}

namespace {

std::string point(const glm::vec3& p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  return text;
}

}  // namespace

void CityBounds::update() {
  SceneObject* hero = scene().findWithTag("Player");
  if (hero == nullptr) return;
  Transform& t = hero->transform();
  glm::vec3 at = t.position();
  // No lower limit on y, so a fall stays visible to the fall-line test below. With max.x 200, an x
  // of 250 becomes 200.
  const glm::vec3 held(std::clamp(at.x, min.x, max.x), std::min(at.y, max.y), std::clamp(at.z, min.z, max.z));
  if (seen_.get() != hero) {
    // A new hero (a level start, a respawn): where it is now is its first footing.
    seen_ = hero->ref();
    // Seen first at y -5 with fallLine -2 and min.y 0, the hero gets a safe point at y 0 with its
    // x and z clamped.
    safe_ = held.y < fallLine ? glm::vec3(held.x, min.y, held.z) : held;
  }
  if (held != at) t.setPosition(at = held);
  if (at.y < fallLine) {
    log().line("hero fell below the ground at " + point(at) + ": put back at " + point(safe_));
    t.setPosition(safe_);
    return;
  }
  // Reached only above the fall line. A jump or flight leaves the old footing in place, as does a
  // hero without a capsule.
  if (const auto* capsule = hero->getComponent<CharacterCapsule>(); capsule && capsule->isGrounded()) safe_ = at;
}

}  // namespace sky
