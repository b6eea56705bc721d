/*
 * Builds the primitive shapes from three helpers: quad for flat faces, revolve for a profile
 * turned about Y, and cap for discs. Each helper appends to the mesh and offsets its indices by
 * the vertices already there, so a shape can be put together from several calls. Indices have 16
 * bits, so a mesh must stay within 65536 vertices.
 */
#include "engine/render/Mesh.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace sky {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kAround = 24;  // segments around round shapes
// Keep this even: each hemisphere takes kRings / 2 segments in whole numbers.
constexpr int kRings = 12;   // segments from pole to pole of a sphere

// Corners must run counter-clockwise as seen from the side n points to. Each face has its own four
// vertices, so its normal stays flat.
void quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  const auto base = static_cast<std::uint16_t>(m.vertices.size());
  for (const auto& p : {a, b, c, d}) m.vertices.push_back({p, n});
  for (int i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(static_cast<std::uint16_t>(base + i));
}

MeshData cube() {
  MeshData m;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float s : {-1.0f, 1.0f}) {
      glm::vec3 n(0.0f), u(0.0f), v(0.0f);
      n[axis] = s;
      u[(axis + 1) % 3] = h;
      v[(axis + 2) % 3] = h;
      // For s = 1, u x v points along n; on the opposite face it would point inwards without the
      // swap.
      if (s < 0) std::swap(u, v);  // keep the winding counter-clockwise from outside
      const glm::vec3 c = n * h;
      quad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
  }
  return m;
}

// A surface of revolution about Y from a profile of (radius, height, normal) points, bottom up.
struct ProfilePoint {
  float radius;
  float y;
  glm::vec2 normal;  // (outward, up)
};

// The profile must run bottom up, or the triangles face inwards.
void revolve(MeshData& m, const std::vector<ProfilePoint>& profile) {
  const auto base = static_cast<std::uint16_t>(m.vertices.size());
  for (const auto& p : profile) {
    // The last column repeats the first to close the ring, so a ring has kAround + 1 = 25
    // vertices, which is the row step below.
    for (int i = 0; i <= kAround; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / kAround;
      const float cx = std::sin(a), cz = std::cos(a);
      m.vertices.push_back({{p.radius * cx, p.y, p.radius * cz},
                            glm::normalize(glm::vec3(p.normal.x * cx, p.normal.y, p.normal.x * cz))});
    }
  }
  const int row = kAround + 1;
  for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
    for (int i = 0; i < kAround; ++i) {
      const auto a = static_cast<std::uint16_t>(base + r * row + i);
      const auto b = static_cast<std::uint16_t>(a + 1);
      const auto c = static_cast<std::uint16_t>(a + row);
      const auto d = static_cast<std::uint16_t>(c + 1);
      for (auto idx : {a, b, d, a, d, c}) m.indices.push_back(idx);
    }
  }
}

// A flat disc at height y facing up (or down).
void cap(MeshData& m, float y, float radius, bool up) {
  const auto centre = static_cast<std::uint16_t>(m.vertices.size());
  const glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
  m.vertices.push_back({{0.0f, y, 0.0f}, n});
  for (int i = 0; i <= kAround; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / kAround;
    m.vertices.push_back({{radius * std::sin(a), y, radius * std::cos(a)}, n});
  }
  for (int i = 0; i < kAround; ++i) {
    const auto a = static_cast<std::uint16_t>(centre + 1 + i);
    const auto b = static_cast<std::uint16_t>(a + 1);
    if (up)
      for (auto idx : {centre, a, b}) m.indices.push_back(idx);
    else
      for (auto idx : {centre, b, a}) m.indices.push_back(idx);
  }
}

// Half a sphere's profile, from the equator towards a pole, moved to height y.
void hemisphere(std::vector<ProfilePoint>& out, float radius, float y, bool top) {
  // Both halves come out bottom up, as revolve needs: the top runs from equator to pole, the
  // bottom from pole to equator. Steps are 15 degrees, so r = 2 in the bottom half gives 0.5 of
  // the radius outwards.
  for (int r = 0; r <= kRings / 2; ++r) {
    const float t = static_cast<float>(r) / (kRings / 2) * (kPi / 2);
    const float up = top ? std::sin(t) : -std::cos(t);
    const float out_ = top ? std::cos(t) : std::sin(t);
    out.push_back({radius * out_, y + radius * up, {out_, up}});
  }
}

MeshData sphere() {
  MeshData m;
  std::vector<ProfilePoint> p;
  hemisphere(p, 0.5f, 0.0f, false);
  // Both halves contain the equator at the same height; dropping one avoids a band of zero-area
  // triangles.
  p.pop_back();
  hemisphere(p, 0.5f, 0.0f, true);
  revolve(m, p);
  return m;
}

MeshData capsule() {
  MeshData m;
  std::vector<ProfilePoint> p;
  hemisphere(p, 0.5f, -0.5f, false);
  // The two equators lie 1 apart here, and the band revolve puts between them is the straight
  // wall.
  hemisphere(p, 0.5f, 0.5f, true);
  revolve(m, p);
  return m;
}

MeshData cylinder() {
  MeshData m;
  revolve(m, {{0.5f, -1.0f, {1, 0}}, {0.5f, 1.0f, {1, 0}}});
  // The caps bring their own vertices, so the rim keeps a sharp edge between the wall's normals
  // and theirs.
  cap(m, -1.0f, 0.5f, false);
  cap(m, 1.0f, 0.5f, true);
  return m;
}

MeshData cone() {
  MeshData m;
  // The side goes in by 0.5 over a height of 1, direction (-0.5, 1); (1, 0.5) is perpendicular to
  // it, as -0.5 + 0.5 = 0.
  const glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
  revolve(m, {{0.5f, -0.5f, n}, {0.0f, 0.5f, n}});
  cap(m, -0.5f, 0.5f, false);
  return m;
}

MeshData plane() {
  MeshData m;
  const float h = 0.5f;
  quad(m, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}, {0, 1, 0});
  return m;
}

MeshData disc() {
  MeshData m;
  cap(m, 0.0f, 0.5f, true);
  return m;
}

}  // namespace

// The match is exact, and "disc" has no name here, so it gives Count like an unknown word.
Primitive primitiveNamed(std::string_view name) {
  if (name == "cube") return Primitive::Cube;
  if (name == "sphere") return Primitive::Sphere;
  if (name == "capsule") return Primitive::Capsule;
  if (name == "cylinder") return Primitive::Cylinder;
  if (name == "plane") return Primitive::Plane;
  if (name == "cone") return Primitive::Cone;
  return Primitive::Count;
}

MeshData makeMesh(Primitive p) {
  switch (p) {
    case Primitive::Cube: return cube();
    case Primitive::Sphere: return sphere();
    case Primitive::Capsule: return capsule();
    case Primitive::Cylinder: return cylinder();
    case Primitive::Plane: return plane();
    case Primitive::Cone: return cone();
    case Primitive::Disc: return disc();
    case Primitive::Count: break;
  }
  // Count yields an empty mesh.
  return {};
}

// These follow the sizes built above and must change with them. Roots are rounded up, so the
// sphere never cuts a corner: the cube's sqrt(0.75) = 0.86603 becomes 0.8661.
float boundingRadius(Primitive p) {
  switch (p) {
    case Primitive::Cube: return 0.8661f;      // half the diagonal of a unit cube
    case Primitive::Sphere: return 0.5f;
    case Primitive::Capsule: return 1.0f;      // 2 high, its caps round
    case Primitive::Cylinder: return 1.1181f;  // the rim's corner: sqrt(1 + 0.25)
    case Primitive::Plane: return 0.7072f;
    case Primitive::Cone: return 0.7072f;      // the base's rim, 0.5 out and 0.5 down
    case Primitive::Disc: return 0.5f;
    case Primitive::Count: break;
  }
  return 0.0f;
}

}  // namespace sky
