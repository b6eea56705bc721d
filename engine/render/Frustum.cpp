/*
 * Takes the planes out of the matrix by adding each clip axis row to w or subtracting it, then
 * tests spheres against them.
 */
#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>

namespace sky {

Frustum::Frustum(const glm::mat4& m) {
  // Rows of the matrix (glm is column-major: m[column][row]).
  const auto row = [&m](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  const glm::vec4 x = row(0), y = row(1), z = row(2), w = row(3);
  planes_ = {w + x, w - x, w + y, w - y, w + z, w - z};
  // Unit normals make the plane distance comparable with a radius.
  for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
}

bool Frustum::mayShow(const glm::vec3& centre, float radius) const {
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  return true;
}

}  // namespace sky
