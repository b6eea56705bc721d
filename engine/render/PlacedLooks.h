#pragma once
// Where each enabled Look of a scene stands, kept between frames. A Look whose transforms (its
// object's and its parents') are as they were last frame costs a comparison, not a world
// matrix, so walking a city's standing buildings to find the few in view stays cheap however
// many there are.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Mesh.h"
#include "engine/scene/SurfacePattern.h"

namespace sky {

class Look;
class Scene;

struct PlacedLook {
  Look* look = nullptr;
  glm::mat4 world{1.0f};
  glm::vec3 centre{0.0f};
  float radius = 0.0f;  // of a sphere round the whole shape, in world units
  Primitive primitive = Primitive::Count;  // Count: a figure, or a name no shape has
  bool figure = false;
  SurfacePattern pattern{};
};

class PlacedLooks {
 public:
  // Brings every entry up to date and calls visit(const PlacedLook&) for each enabled Look of
  // the scene.
  template <class Visit>
  void forEach(Scene& scene, Visit&& visit) {
    update(scene);
    for (const Kept& k : kept_)
      if (k.inScene) visit(k.placed);
  }

 private:
  struct Kept {
    PlacedLook placed;
    std::uint64_t enabling = 0;
    std::uint64_t stamp = 0;
    const Scene* scene = nullptr;
    std::string primitiveName, patternName;
    bool inScene = false;
  };
  void update(Scene& scene);

  std::vector<Kept> kept_;  // in the order of Look::allEnabled()
};

// Room round a figure's origin for its limbs, cape and head, at scale 1.
inline constexpr float kFigureRadius = 1.5f;

}  // namespace sky
