#include "engine/core/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace sky {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kAround = 24;  // segments around round shapes
constexpr int kRings = 12;   // segments from pole to pole of a sphere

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

void revolve(MeshData& m, const std::vector<ProfilePoint>& profile) {
  const auto base = static_cast<std::uint16_t>(m.vertices.size());
  for (const auto& p : profile) {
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
  p.pop_back();
  hemisphere(p, 0.5f, 0.0f, true);
  revolve(m, p);
  return m;
}

MeshData capsule() {
  MeshData m;
  std::vector<ProfilePoint> p;
  hemisphere(p, 0.5f, -0.5f, false);
  hemisphere(p, 0.5f, 0.5f, true);
  revolve(m, p);
  return m;
}

MeshData cylinder() {
  MeshData m;
  revolve(m, {{0.5f, -1.0f, {1, 0}}, {0.5f, 1.0f, {1, 0}}});
  cap(m, -1.0f, 0.5f, false);
  cap(m, 1.0f, 0.5f, true);
  return m;
}

MeshData cone() {
  MeshData m;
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


// A flat convex polygon of a convex solid, wound counter-clockwise seen from outside; `inside`
// is any point within the solid.
void face(MeshData& m, std::initializer_list<glm::vec3> corners, glm::vec3 inside) {
  std::vector<glm::vec3> p(corners);
  glm::vec3 n = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
  if (glm::dot(n, p[0] - inside) < 0.0f) {
    std::reverse(p.begin(), p.end());
    n = -n;
  }
  const auto base = static_cast<std::uint16_t>(m.vertices.size());
  for (const auto& q : p) m.vertices.push_back({q, n});
  for (std::size_t i = 1; i + 1 < p.size(); ++i)
    for (std::size_t k : {std::size_t{0}, i, i + 1}) m.indices.push_back(static_cast<std::uint16_t>(base + k));
}

// A box round c with half-edges u, v and w (at right angles).
void box(MeshData& m, glm::vec3 c, glm::vec3 u, glm::vec3 v, glm::vec3 w) {
  for (const glm::vec3 axis : {u, v, w}) {
    const glm::vec3 a = axis == u ? v : u, b = axis == w ? v : w;
    for (float s : {-1.0f, 1.0f}) {
      const glm::vec3 f = c + s * axis;
      face(m, {f - a - b, f + a - b, f + a + b, f - a + b}, c);
    }
  }
}

MeshData bevelCube() {
  MeshData m;
  const float h = 0.5f, e = 0.4f;  // a face's half side: a tenth of the side is bevel
  const glm::vec3 inside(0.0f);
  for (int axis = 0; axis < 3; ++axis) {
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    for (float s : {-1.0f, 1.0f}) {
      glm::vec3 p[4];
      const float corner[4][2] = {{-e, -e}, {e, -e}, {e, e}, {-e, e}};
      for (int i = 0; i < 4; ++i) {
        p[i][axis] = s * h;
        p[i][a] = corner[i][0];
        p[i][b] = corner[i][1];
      }
      face(m, {p[0], p[1], p[2], p[3]}, inside);
      // The bevels along this face's edges, each edge once: from the face of the lower axis.
      for (int other : {a, b}) {
        if (other < axis) continue;
        const int along = other == a ? b : a;
        for (float t : {-1.0f, 1.0f}) {
          glm::vec3 q[4];
          for (int i = 0; i < 4; ++i) {
            const bool onThis = i == 0 || i == 3;
            q[i][along] = i < 2 ? -e : e;
            q[i][axis] = s * (onThis ? h : e);
            q[i][other] = t * (onThis ? e : h);
          }
          face(m, {q[0], q[1], q[2], q[3]}, inside);
        }
      }
    }
  }
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f})
      for (float z : {-1.0f, 1.0f})
        face(m, {{x * h, y * e, z * e}, {x * e, y * h, z * e}, {x * e, y * e, z * h}}, inside);
  return m;
}

MeshData wedge() {
  MeshData m;
  const float h = 0.5f;
  const glm::vec3 inside(0.0f, -h / 3, -h / 3);  // the prism's centroid
  glm::vec3 back[2], front[2], top[2];           // bottom back, bottom front, top back
  for (int i = 0; i < 2; ++i) {
    const float x = i == 0 ? -h : h;
    back[i] = {x, -h, -h};
    front[i] = {x, -h, h};
    top[i] = {x, h, -h};
    face(m, {back[i], front[i], top[i]}, inside);
  }
  face(m, {back[0], front[0], front[1], back[1]}, inside);
  face(m, {back[0], top[0], top[1], back[1]}, inside);
  face(m, {front[0], top[0], top[1], front[1]}, inside);
  return m;
}

MeshData taper() {
  MeshData m;
  const float h = 0.5f, topX = 0.4f, topBack = -0.3f, topFront = 0.15f;
  const glm::vec3 inside(0.0f);
  const glm::vec3 b[4] = {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}};
  const glm::vec3 t[4] = {{-topX, h, topBack}, {topX, h, topBack}, {topX, h, topFront}, {-topX, h, topFront}};
  face(m, {b[0], b[1], b[2], b[3]}, inside);
  face(m, {t[0], t[1], t[2], t[3]}, inside);
  for (int i = 0; i < 4; ++i) face(m, {b[i], b[(i + 1) % 4], t[(i + 1) % 4], t[i]}, inside);
  return m;
}

MeshData torus() {
  MeshData m;
  const float major = 0.35f, tube = 0.15f;
  constexpr int kTube = 12;
  for (int i = 0; i <= kAround; ++i) {
    const float u = 2.0f * kPi * static_cast<float>(i) / kAround;
    const glm::vec3 out(std::sin(u), 0.0f, std::cos(u));
    for (int j = 0; j <= kTube; ++j) {
      const float v = 2.0f * kPi * static_cast<float>(j) / kTube;
      const glm::vec3 n = out * std::cos(v) + glm::vec3(0.0f, std::sin(v), 0.0f);
      m.vertices.push_back({out * major + n * tube, n});
    }
  }
  const int row = kTube + 1;
  for (int i = 0; i < kAround; ++i) {
    for (int j = 0; j < kTube; ++j) {
      const auto a = static_cast<std::uint16_t>(i * row + j);
      const auto b = static_cast<std::uint16_t>(a + row);
      const auto c = static_cast<std::uint16_t>(a + 1);
      const auto d = static_cast<std::uint16_t>(b + 1);
      for (auto idx : {a, b, d, a, d, c}) m.indices.push_back(idx);
    }
  }
  return m;
}

// Made about Y as a surface of revolution, then laid on its side so that it turns about X.
MeshData wheel() {
  MeshData m;
  // The profile from the hub's centre on one side to the other's: recessed hub, rim, sidewall,
  // shoulder, tread. Each segment is a band of its own, so the edges stay sharp.
  const glm::vec2 profile[] = {{0.0f, -0.42f}, {0.3f, -0.42f}, {0.3f, -0.5f}, {0.4f, -0.5f}, {0.5f, -0.4f},
                               {0.5f, 0.4f},   {0.4f, 0.5f},   {0.3f, 0.5f},  {0.3f, 0.42f}, {0.0f, 0.42f}};
  for (std::size_t i = 0; i + 1 < std::size(profile); ++i) {
    const glm::vec2 p = profile[i], q = profile[i + 1];
    const glm::vec2 n = glm::normalize(glm::vec2(q.y - p.y, -(q.x - p.x)));  // (outward, up)
    revolve(m, {{p.x, p.y, n}, {q.x, q.y, n}});
  }
  // Five spokes standing out of each hub, so that a turning wheel is seen to turn.
  for (float side : {-1.0f, 1.0f}) {
    for (int k = 0; k < 5; ++k) {
      const float a = 2.0f * kPi * static_cast<float>(k) / 5.0f;
      const glm::vec3 radial(std::sin(a), 0.0f, std::cos(a)), across(std::cos(a), 0.0f, -std::sin(a));
      box(m, radial * 0.16f + glm::vec3(0.0f, side * 0.445f, 0.0f), radial * 0.12f, glm::vec3(0.0f, 0.025f, 0.0f),
          across * 0.035f);
    }
  }
  for (MeshVertex& v : m.vertices) {
    v.position = {v.position.y, -v.position.x, v.position.z};
    v.normal = {v.normal.y, -v.normal.x, v.normal.z};
  }
  return m;
}

// Content's names, in the order of Primitive; the disc after them is the blob shadow's own.
constexpr std::array<std::string_view, 11> kNames{"cube", "sphere", "capsule",   "cylinder", "plane", "cone",
                                                  "wheel", "bevelcube", "wedge", "taper", "torus"};
static_assert(kNames.size() + 1 == static_cast<std::size_t>(Primitive::Count), "a name for each primitive but the disc");

}  // namespace

const std::vector<std::string>& primitiveNames() {
  static const std::vector<std::string> names(kNames.begin(), kNames.end());
  return names;
}

Primitive primitiveNamed(std::string_view name) {
  const auto at = std::find(kNames.begin(), kNames.end(), name);
  return at == kNames.end() ? Primitive::Count : static_cast<Primitive>(at - kNames.begin());
}

MeshData makeMesh(Primitive p) {
  switch (p) {
    case Primitive::Cube: return cube();
    case Primitive::Sphere: return sphere();
    case Primitive::Capsule: return capsule();
    case Primitive::Cylinder: return cylinder();
    case Primitive::Plane: return plane();
    case Primitive::Cone: return cone();
    case Primitive::Wheel: return wheel();
    case Primitive::BevelCube: return bevelCube();
    case Primitive::Wedge: return wedge();
    case Primitive::Taper: return taper();
    case Primitive::Torus: return torus();
    case Primitive::Disc: return disc();
    case Primitive::Count: break;
  }
  return {};
}

float boundingRadius(Primitive p) {
  switch (p) {
    case Primitive::Cube: return 0.8661f;      // half the diagonal of a unit cube
    case Primitive::Sphere: return 0.5f;
    case Primitive::Capsule: return 1.0f;      // 2 high, its caps round
    case Primitive::Cylinder: return 1.1181f;  // the rim's corner: sqrt(1 + 0.25)
    case Primitive::Plane: return 0.7072f;
    case Primitive::Cone: return 0.7072f;      // the base's rim, 0.5 out and 0.5 down
    case Primitive::Wheel: return 0.6404f;      // where the sidewall meets the shoulder
    case Primitive::BevelCube: return 0.7550f;  // a corner's bevel: sqrt(0.25 + 2 x 0.16)
    case Primitive::Wedge: return 0.8661f;
    case Primitive::Taper: return 0.8661f;      // its base's corners
    case Primitive::Torus: return 0.5f;
    case Primitive::Disc: return 0.5f;
    case Primitive::Count: break;
  }
  return 0.0f;
}

}  // namespace sky
