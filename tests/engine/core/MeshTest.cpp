#include "engine/core/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include <glm/geometric.hpp>

namespace sky {
namespace {

// Culling trusts the bounding radius: a vertex outside it would vanish at the screen's edge.
TEST(MeshTest, EveryShapeLiesWithinItsBoundingRadiusAndFillsIt) {
  for (int i = 0; i < static_cast<int>(Primitive::Count); ++i) {
    const auto p = static_cast<Primitive>(i);
    float farthest = 0.0f;
    for (const MeshVertex& v : makeMesh(p).vertices) farthest = std::max(farthest, glm::length(v.position));
    EXPECT_LE(farthest, boundingRadius(p)) << "primitive " << i;
    EXPECT_GE(farthest, boundingRadius(p) * 0.99f) << "primitive " << i << ": a looser sphere draws what is not seen";
  }
}

using Point = std::tuple<long, long, long>;

// Vertices are repeated where normals differ (a seam, a sharp edge), so edges meet by position.
Point at(const glm::vec3& p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// The solid shapes: every edge is met by exactly one other triangle running the other way (no
// hole shows the sky through a car), each triangle winds so that it faces where its vertex
// normals point, and the volume that winding encloses is positive: the faces look outward and
// back-face culling keeps them.
TEST(MeshTest, SolidShapesAreClosedAndFaceOutward) {
  const struct {
    Primitive shape;
    const char* name;
  } solids[] = {{Primitive::Cube, "cube"},           {Primitive::Sphere, "sphere"},   {Primitive::Capsule, "capsule"},
                {Primitive::Cylinder, "cylinder"},   {Primitive::Cone, "cone"},       {Primitive::Wheel, "wheel"},
                {Primitive::BevelCube, "bevelcube"}, {Primitive::Wedge, "wedge"},     {Primitive::Taper, "taper"},
                {Primitive::Torus, "torus"}};
  for (const auto& s : solids) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(primitiveNamed(s.name), s.shape);
    const MeshData m = makeMesh(s.shape);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    std::map<std::pair<Point, Point>, int> edges;
    double volume = 0.0;
    int wrongWay = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
      const MeshVertex* v[3] = {&m.vertices[m.indices[t]], &m.vertices[m.indices[t + 1]], &m.vertices[m.indices[t + 2]]};
      const glm::vec3 cross = glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
      if (glm::length(cross) < 1e-7f) continue;  // a pole's or a sharp edge's sliver
      for (const MeshVertex* corner : v)
        if (glm::dot(cross, corner->normal) <= 0.0f) ++wrongWay;
      volume += glm::dot(v[0]->position, glm::cross(v[1]->position, v[2]->position)) / 6.0;
      for (int k = 0; k < 3; ++k) ++edges[{at(v[k]->position), at(v[(k + 1) % 3]->position)}];
    }
    EXPECT_EQ(wrongWay, 0);
    EXPECT_GT(volume, 0.0);
    int open = 0;
    for (const auto& [edge, count] : edges) {
      const auto back = edges.find({edge.second, edge.first});
      if (edge.first == edge.second) continue;
      if (count != 1 || back == edges.end() || back->second != 1) ++open;
    }
    EXPECT_EQ(open, 0);
  }
}

}  // namespace
}  // namespace sky
