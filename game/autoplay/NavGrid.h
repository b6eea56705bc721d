#pragma once
// NavGrid: where a character on foot can stand, as a grid of square cells over the ground,
// built from the scene's solid colliders that stand in a walker's way (static solids whose
// height range meets a body's, between a step and a head), each grown by the walker's radius;
// and the shortest ways across it. Trigger volumes, moving characters and bodies that physics
// moves do not block: they are met, fought or waited for, not walked round.
//
// Positions are world X and Z in metres.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace sky {

class Scene;
class SceneObject;

class NavGrid {
 public:
  struct Settings {
    float cell = 1.0f;         // metres a side
    float walkerRadius = 0.6f; // solids grow by this much
    float stepHeight = 0.4f;   // a solid whose top is no higher is walked over
    float headHeight = 1.9f;   // a solid whose bottom is higher is walked under
  };

  NavGrid() = default;
  explicit NavGrid(Settings settings) : settings_(settings) {}

  // The cells of the area from lo to hi, with the scene's solids in it; the walker's own
  // object (and what hangs under it) is not in its own way.
  void build(Scene& scene, glm::vec2 lo, glm::vec2 hi, const SceneObject* walker);
  // Marks cells from a footprint directly (tests, and anything not a collider).
  void blockBox(glm::vec2 centre, glm::vec2 halfSize, float yawRadians);
  void clear(glm::vec2 lo, glm::vec2 hi);

  bool inside(glm::vec2 p) const;
  bool blocked(glm::vec2 p) const;
  // Nothing solid on the straight line between the two points.
  bool clearLine(glm::vec2 a, glm::vec2 b) const;
  // The nearest free point to p (p itself when free), within maxDistance; false when none.
  bool nearestFree(glm::vec2 p, float maxDistance, glm::vec2& out) const;
  // The way from one point to another as corners to walk straight between, the last one `to`
  // itself (or the free point nearest to it); empty when there is no way.
  std::vector<glm::vec2> path(glm::vec2 from, glm::vec2 to) const;

  float cellSize() const { return settings_.cell; }
  int blockedCells() const;

 private:
  int index(int x, int z) const { return z * width_ + x; }
  bool cellOf(glm::vec2 p, int& x, int& z) const;
  glm::vec2 centreOf(int x, int z) const;
  bool freeCell(int x, int z) const;

  Settings settings_;
  glm::vec2 origin_{0.0f};
  int width_ = 0;
  int depth_ = 0;
  std::vector<std::uint8_t> solid_;
};

}  // namespace sky
