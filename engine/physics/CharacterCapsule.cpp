#include "engine/physics/CharacterCapsule.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"

namespace sky {

SKY_DESCRIBE(CharacterCapsule, d) {
  SKY_FIELD(d, center);
  SKY_FIELD(d, radius);
  SKY_FIELD(d, height);
  SKY_FIELD(d, stepOffset);
  SKY_FIELD(d, slopeLimit);
  SKY_FIELD(d, skinWidth);
}

namespace {
constexpr float kTiny = 1e-5f;
constexpr int kMaxSlides = 4;
constexpr int kMaxPushOuts = 4;
}  // namespace

void CharacterCapsule::onEnable() {
  // Always an upright, solid capsule, whatever a scene file says.
  isTrigger = false;
  direction = 1;
  CapsuleCollider::onEnable();
}

UprightCapsule CharacterCapsule::capsuleAt(const glm::vec3& centre) const {
  return {centre, worldRadius(), worldHeight()};
}

bool CharacterCapsule::walkable(const glm::vec3& normal) const {
  return normal.y >= std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f))) - 1e-4f;
}

bool CharacterCapsule::onLedge(PhysicsSystem& p, const SweepHit& hit, float feetBefore) const {
  // The rounded bottom meets the edge of a ledge with a steep normal. It is ground to stand on
  // when the edge is no higher than a step and the ledge's top behind it is walkable.
  const glm::vec3 flat(hit.normal.x, 0.0f, hit.normal.z);
  if (hit.normal.y <= 0.0f || glm::length(flat) < kTiny) return false;
  if (hit.point.y > feetBefore + std::max(stepOffset, 0.0f) + std::max(skinWidth, 0.0f)) return false;
  // The ray starts well above the edge: one begun within the physics' collision margin of a
  // surface passes through it, which left characters walking at a slant stuck at a kerb.
  const glm::vec3 above = hit.point - glm::normalize(flat) * 0.02f + glm::vec3(0.0f, 0.2f, 0.0f);
  const auto top = p.raycast(above, {0.0f, -1.0f, 0.0f}, 0.3f, &object());
  return top && walkable(top->normal);
}

bool CharacterCapsule::sweep(PhysicsSystem& p, glm::vec3& centre, const glm::vec3& offset, SweepHit* hit) const {
  const float len = glm::length(offset);
  if (len < kTiny) return false;
  const glm::vec3 dir = offset / len;
  const float skin = std::max(skinWidth, 0.0f);
  // Looking one skin further, so the capsule stops a skin short of what it meets.
  const auto h = p.sweepCapsule(capsuleAt(centre), dir, len + skin, &object());
  if (!h) {
    centre += offset;
    return false;
  }
  centre += dir * std::clamp(h->distance - skin, 0.0f, len);
  if (hit) *hit = *h;
  return true;
}

void CharacterCapsule::slide(PhysicsSystem& p, glm::vec3& centre, glm::vec3 offset, CharacterMove& result) const {
  // Along the ground: what is left of the move after each hit runs along the surface. A wall
  // (too steep to walk) counts as upright, so the capsule never climbs it; a walkable slope
  // lifts the capsule onto it.
  for (int i = 0; i < kMaxSlides && glm::length(offset) > kTiny; ++i) {
    const glm::vec3 before = centre;
    SweepHit hit{};
    if (!sweep(p, centre, offset, &hit)) return;
    glm::vec3 rest = offset - (centre - before);
    glm::vec3 n = hit.normal;
    if (!walkable(n)) {
      result.sides = true;
      const glm::vec3 flat(n.x, 0.0f, n.z);
      if (glm::length(flat) > kTiny) n = glm::normalize(flat);
    }
    const float into = glm::dot(rest, n);
    if (into < 0.0f) rest -= into * n;
    offset = rest;
  }
}

CharacterMove CharacterCapsule::move(const glm::vec3& displacement) {
  CharacterMove result;
  Transform& t = transform();
  PhysicsSystem* p = runtime().physics();
  if (!p || !isActiveAndEnabled()) {
    t.setPosition(t.position() + displacement);
    last_ = result;
    return result;
  }

  const glm::vec3 start = worldCentre();
  const float feetBefore = start.y - worldHeight() * 0.5f;
  glm::vec3 centre = start;
  // Out of whatever a code move or a body pushed it into.
  for (int i = 0; i < kMaxPushOuts; ++i) {
    const glm::vec3 push = p->capsulePushOut(capsuleAt(centre), &object());
    const float depth = glm::length(push);
    if (depth < kTiny) break;
    centre += push + push / depth * std::max(skinWidth, 0.0f) * 0.5f;
  }

  const glm::vec3 along(displacement.x, 0.0f, displacement.z);
  const bool walking = glm::length(along) > kTiny;
  const float rise = std::max(displacement.y, 0.0f);
  const float fall = std::max(-displacement.y, 0.0f);

  // 1. Up: the rise asked for, then the step height, so a low ledge can be walked onto.
  if (rise > 0.0f && sweep(*p, centre, {0.0f, rise, 0.0f}, nullptr)) result.above = true;
  float lifted = 0.0f;
  if (walking && stepOffset > 0.0f) {
    const float from = centre.y;
    sweep(*p, centre, {0.0f, stepOffset, 0.0f}, nullptr);
    lifted = centre.y - from;
  }

  // 2. Along.
  if (walking) slide(*p, centre, along, result);

  // 3. Down: the lift back, the fall asked for, and a probe of two skins that finds the ground
  // under a capsule that is standing still. A steep surface met on the way down is slid off.
  const float probe = 2.0f * std::max(skinWidth, 0.0f) + kTiny;
  glm::vec3 down(0.0f, -(lifted + fall + probe), 0.0f);
  for (int i = 0; i < kMaxSlides && glm::length(down) > kTiny; ++i) {
    const glm::vec3 before = centre;
    SweepHit hit{};
    if (!sweep(*p, centre, down, &hit)) {
      if (i == 0) centre.y += probe;  // nothing underfoot: fall only as far as asked
      break;
    }
    if (walkable(hit.normal) || onLedge(*p, hit, feetBefore)) {
      result.grounded = true;
      break;
    }
    result.sides = true;
    glm::vec3 rest = down - (centre - before);
    rest -= glm::dot(rest, hit.normal) * hit.normal;
    down = rest;
  }

  t.setPosition(t.position() + (centre - start));
  last_ = result;
  return result;
}

}  // namespace sky
