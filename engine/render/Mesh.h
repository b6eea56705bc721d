#pragma once
// The primitive shapes as triangle lists, built once at start-up. Sizes are those a Look is
// scaled from: a cube of side 1, a sphere of diameter 1, a capsule and a cylinder 2 high and 1
// across, a cone 1 high and 1 across, a plane of 1 x 1 lying in XZ, all centred on the origin
// (the plane faces +Y). A disc of diameter 1 in XZ is the blob shadow under objects.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace sky {

enum class Primitive : std::uint8_t { Cube, Sphere, Capsule, Cylinder, Plane, Cone, Disc, Count };

// "cube" -> Cube and so on; Count for a name that is not a primitive.
Primitive primitiveNamed(std::string_view name);

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;  // triangles, counter-clockwise seen from outside
};

MeshData makeMesh(Primitive p);

// The radius of a sphere round the origin that holds the shape at the sizes above.
float boundingRadius(Primitive p);

}  // namespace sky
