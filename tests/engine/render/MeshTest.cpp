#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sky
