#pragma once
// The primitive shapes as triangle lists, built once at start-up. Sizes are those a Look is
// scaled from: a cube of side 1, a sphere of diameter 1, a capsule and a cylinder 2 high and 1
// across, a cone 1 high and 1 across, a plane of 1 x 1 lying in XZ, all centred on the origin
// (the plane faces +Y). A disc of diameter 1 in XZ is the blob shadow under objects.
// For vehicles: a wheel 1 across and 1 wide turning about X (tyre, recessed hub with spokes);
// a bevelled cube of side 1; a wedge, a unit cube cut from its top back edge to its bottom
// front edge (the slope faces up and +Z: a windscreen, a tail fin); a taper, a cabin whose top
// (0.8 wide, 0.45 deep, set back) is smaller than its unit base; a torus 1 across lying in XZ,
// its tube 0.3 thick.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace sky {

enum class Primitive : std::uint8_t {
  Cube, Sphere, Capsule, Cylinder, Plane, Cone, Wheel, BevelCube, Wedge, Taper, Torus, Disc, Count
};

// The names content gives the shapes ("cube", "sphere", ...), in the order of Primitive (all but
// the disc, which only the blob shadows use).
const std::vector<std::string>& primitiveNames();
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
