#pragma once
// What a view can show: the six planes of a view-projection, and whether a sphere may lie in
// it. Gathering asks it of every shape, so what lies off screen costs a test, not a draw: the
// cost of a frame follows what is in view, not how much world there is.
#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sky {

class Frustum {
 public:
  // From projection * view, for clip space with z in -w..w (as glm's _NO projections give).
  explicit Frustum(const glm::mat4& viewProjection);

  // False only when the sphere lies wholly outside one plane; a sphere near a corner may pass
  // though it is not seen, which costs a draw and nothing else.
  bool mayShow(const glm::vec3& centre, float radius) const;

 private:
  std::array<glm::vec4, 6> planes_{};  // xyz the inward normal, w the offset; normalised
};

}  // namespace sky
