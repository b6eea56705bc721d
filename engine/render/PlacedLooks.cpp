#include "engine/render/PlacedLooks.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Look.h"

namespace sky {

namespace {

// Changes whenever a transform on the way to the root changes (each change bumps its version)
// or the object moves to another parent.
std::uint64_t stampOf(const SceneObject& o) {
  std::uint64_t h = 1469598103934665603ull;
  for (const SceneObject* at = &o; at != nullptr; at = at->parent())
    h = (h ^ (at->transform().version() + reinterpret_cast<std::uintptr_t>(at))) * 1099511628211ull;
  return h;
}

float largestScale(const glm::mat4& world) {
  return std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])), glm::length(glm::vec3(world[2]))});
}

}  // namespace

void PlacedLooks::update(Scene& scene) {
  const std::vector<Look*>& looks = Look::allEnabled();
  kept_.resize(looks.size());
  for (std::size_t i = 0; i < looks.size(); ++i) {
    Look* look = looks[i];
    Kept& k = kept_[i];
    bool same = k.placed.look == look && k.enabling == look->enabling();
    if (!same) {
      // An object never changes scenes, so its scene is asked once an enabling: a Look that
      // stayed costs no read of its object but the one its transforms' versions need.
      k.placed.look = look;
      k.enabling = look->enabling();
      k.scene = &look->object().scene();
    }
    k.inScene = k.scene == &scene;
    if (!k.inScene) continue;
    const std::uint64_t stamp = stampOf(look->object());
    same = same && k.stamp == stamp && k.primitiveName == look->primitive && k.patternName == look->pattern;
    if (same) continue;
    k.stamp = stamp;
    k.primitiveName = look->primitive;
    k.patternName = look->pattern;
    PlacedLook& p = k.placed;
    p.pattern = surfacePatternNamed(look->pattern);
    p.world = look->object().transform().worldMatrix();
    p.centre = glm::vec3(p.world[3]);
    p.figure = look->primitive == "figure";
    p.primitive = p.figure ? Primitive::Count : primitiveNamed(look->primitive);
    const float local = p.figure ? kFigureRadius : p.primitive == Primitive::Count ? 0.0f : boundingRadius(p.primitive);
    p.radius = local * largestScale(p.world);
  }
}

}  // namespace sky
