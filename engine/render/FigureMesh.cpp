/*
 * Builds the skinned meshes of people in code, one for each ordinary build and one for each hero
 * suit. figureMesh makes them all on its first call: for each index it takes an Outfit from
 * outfitFor and hands it to buildFigure, which adds the parts one after another through a Builder.
 * The parts are separate closed shapes that overlap and are not welded together, placed from the
 * rest joints of the same proportions. Each vertex carries up to two bones and a paint slot with a
 * shade, not a colour, so figures with different palettes can share a mesh. figureMeshIndex
 * decides the numbering, and both the outfits and the finished meshes are stored by it.
 */
#include "engine/render/FigureMesh.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace sky {

namespace {

constexpr float kPi = 3.14159265358979f;

// One bone, or two that share a vertex: a gets w and b gets 1 - w. Bone::Count in b means there is
// no second bone, and w must then stay 1.
struct Binding {
  Bone a;
  Bone b = Bone::Count;
  float w = 1.0f;  // of a
};

struct Tint {
  Paint slot;
  float shade = 1.0f;
};

enum class Sleeves { Bare, Short, Long };
// This also chooses headgear. The beanie and balaclava are painted from the Hair slot, the cowl
// from Top and the hood from Cape, so a palette has to colour those slots to suit.
enum class Hair { Short, Long, Bald, Buzz, Beanie, Cowl, Hood, Balaclava };
enum class Emblem { None, Diamond, Circle, Triangle, Oval, Bolt, Star };

// A build's body and clothes.
struct Outfit {
  // The proportions feed both the rest joints and the thickness of the parts. An outfit that
  // leaves them alone, as the plain person does, gets the defaults of Proportions.
  Proportions body;
  Sleeves sleeves = Sleeves::Short;
  Hair hair = Hair::Short;
  bool suit = false;  // one colour from neck to ankle: the hero's
  // Gloves colour just the hands, unless the outfit is a suit, where they also reach up the
  // forearm.
  bool gloves = false, boots = false, belt = false, skirt = false, tie = false, stripes = false;
  bool panels = false, sideBolts = false, maskBand = false, pads = false, collar = false, beard = false;
  bool cape = false;
  // In metres: the drop from the shoulders to the hem, and the full width at the hem.
  float capeLength = 0.8f, capeWidth = 0.5f;
  Emblem emblem = Emblem::None;
};

// Undoes the sole offset that buildFigure's at() adds, so tints and stations can use the same
// heights above the ground.
float heightOf(const glm::vec3& p) { return p.y - kSoleY; }

// Two bindings mixed, `t` of the way to the second, kept to the two bones that weigh most.
Binding mixBindings(const Binding& p, const Binding& q, float t) {
  // Room for four is enough, as two bindings name at most four bones. Example: all Chest mixed
  // halfway with Spine and Pelvis at 0.5 each gives Chest 0.5, Spine 0.25, Pelvis 0.25. Pelvis is
  // dropped and Chest becomes 0.5 / 0.75 = 0.67.
  std::array<std::pair<Bone, float>, 4> w{};
  std::size_t n = 0;
  const auto add = [&](Bone b, float weight) {
    // Skipping absent bones and zero weights lets two bindings to the same single bone come out as
    // a single bone again.
    if (b == Bone::Count || weight <= 0.0f) return;
    for (std::size_t i = 0; i < n; ++i)
      if (w[i].first == b) {
        // A bone named by both bindings is summed into one entry; otherwise it could fill both
        // places and push out a heavier neighbour.
        w[i].second += weight;
        return;
      }
    w[n++] = {b, weight};
  };
  add(p.a, p.w * (1.0f - t)), add(p.b, (1.0f - p.w) * (1.0f - t));
  add(q.a, q.w * t), add(q.b, (1.0f - q.w) * t);
  // The heaviest two first.
  for (std::size_t i = 1; i < n; ++i)
    for (std::size_t k = i; k > 0 && w[k].second > w[k - 1].second; --k) std::swap(w[k], w[k - 1]);
  // With one bone there is no second entry to read, and the default weight of 1 is right.
  if (n == 1) return {w[0].first};
  const float sum = w[0].second + w[1].second;
  // The two kept weights are scaled to add up to 1 again, since whatever was dropped would
  // otherwise be missing.
  return {w[0].first, w[1].first, w[0].second / sum};
}

// Appends shapes to one mesh and holds it by reference, so the mesh must outlive the builder.
// Nothing already added is moved, so an index handed out stays good. Indices are 16 bits wide,
// which limits a mesh to 65536 vertices.
class Builder {
 public:
  explicit Builder(FigureMeshData& out) : m_(out) {}

  std::uint16_t vertex(glm::vec3 p, glm::vec3 n, Binding bind, Tint tint) {
    // A vertex has room for two bone numbers, so one with a single bone repeats it; Bone::Count
    // would not be a usable number there.
    const float second = bind.b == Bone::Count ? static_cast<float>(index(bind.a)) : static_cast<float>(index(bind.b));
    // The normal is scaled to length 1 here, so callers may pass one of any length except zero.
    m_.vertices.push_back({p, glm::normalize(n), {static_cast<float>(index(bind.a)), second, bind.w},
                           {static_cast<float>(tint.slot), tint.shade}});
    return static_cast<std::uint16_t>(m_.vertices.size() - 1);
  }

  // Triangles face the way their vertices' normals do, whatever order a part builds them in.
  void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    const auto& v = m_.vertices;
    const glm::vec3 n = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    // The cross product tells which way the winding faces. If it points against the sum of the
    // three normals, two corners are swapped. This is why mirrored limbs and both cape sheets can
    // use the same grid code. A triangle with no area, as at an ellipsoid's pole, gives 0 and
    // stays as it is.
    if (glm::dot(n, v[a].normal + v[b].normal + v[c].normal) < 0.0f) std::swap(b, c);
    m_.indices.insert(m_.indices.end(), {a, b, c});
  }

  // A grid of rows x (cols + 1) vertices, the last column the first again when closed.
  void grid(std::uint16_t first, int rows, int cols) {
    // The vertices must have been added row by row from first with nothing in between. With 12
    // columns the stride is 13, so row 2, column 3 is first + 2 * 13 + 3 = first + 29.
    const int stride = cols + 1;
    for (int r = 0; r + 1 < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        const auto at = [&](int rr, int cc) { return static_cast<std::uint16_t>(first + rr * stride + cc); };
        triangle(at(r, c), at(r + 1, c), at(r + 1, c + 1));
        triangle(at(r, c), at(r + 1, c + 1), at(r, c + 1));
      }
  }

  // An ellipsoid about `c` with radii `r` in the axes `axes`; `shape` may pull a direction in
  // (hair that only covers part of a head), `tint` paints by direction.
  void ellipsoid(glm::vec3 c, glm::vec3 r, Binding bind, const std::function<Tint(glm::vec3)>& tint,
                 int rings = 8, int segments = 12, const glm::mat3& axes = glm::mat3(1.0f),
                 const std::function<float(glm::vec3)>& shape = {}) {
    // Taken before any vertex is added, because grid counts from it.
    const auto first = static_cast<std::uint16_t>(m_.vertices.size());
    for (int i = 0; i <= rings; ++i) {
      const float lat = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rings);
      for (int j = 0; j <= segments; ++j) {
        // The modulo gives the last column exactly the angle of the first, so rounding cannot open
        // a crack at the seam. Longitude 0 faces +Z, the front of the figure, and a quarter turn
        // faces +X.
        const float lon = 2.0f * kPi * static_cast<float>(j % segments) / static_cast<float>(segments);
        const glm::vec3 dir(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
        const float k = shape ? shape(dir) : 1.0f;
        // The normal divides by the radii where the position multiplies, which is what keeps it
        // square to a flattened surface. It takes no account of `shape`. The tint gets the
        // direction on the unit sphere, before radii and axes, so its limits hold for any size.
        vertex(c + axes * (dir * r * k), axes * (dir / r), bind, tint(dir));
      }
    }
    grid(first, rings + 1, segments);
  }

  void ellipsoid(glm::vec3 c, glm::vec3 r, Binding bind, Tint tint, int rings = 8, int segments = 12) {
    ellipsoid(c, r, bind, [tint](glm::vec3) { return tint; }, rings, segments);
  }

  // One cross-section of a tube: where it is, its half-widths in metres and what it follows.
  struct Station {
    glm::vec3 centre;
    float rx, rz;  // across and front to back
    Binding bind;
  };

  // A smooth tube through the stations, closed at both ends; `power` above 2 squares its section.
  // Rings come every few centimetres, so a colour's edge (a sleeve, a belt, a stripe) is sharp.
  void loft(const std::vector<Station>& given, const std::function<Tint(const glm::vec3&, const glm::vec3&)>& tint,
            int segments = 12, float power = 2.0f) {
    constexpr float kRingSpacing = 0.025f;
    std::vector<Station> st;
    for (std::size_t i = 0; i + 1 < given.size(); ++i) {
      const Station &p = given[i], &q = given[i + 1];
      // Rounded up, and at least 1 so that each given station keeps its own ring. Stations 0.09
      // apart give 0.09 / 0.025 = 3.6, so 4 steps.
      const int parts = std::max(1, static_cast<int>(std::ceil(glm::distance(p.centre, q.centre) / kRingSpacing)));
      for (int k = 0; k < parts; ++k) {
        // t stops short of 1: the far station opens the next stretch, and the very last one is
        // added after the loop. That way no ring comes twice.
        const float t = static_cast<float>(k) / static_cast<float>(parts);
        st.push_back({p.centre + (q.centre - p.centre) * t, p.rx + (q.rx - p.rx) * t, p.rz + (q.rz - p.rz) * t,
                      mixBindings(p.bind, q.bind, t)});
      }
    }
    // There must be at least two stations, since the caps below take their direction from the two
    // rings at each end.
    st.push_back(given.back());
    const auto first = static_cast<std::uint16_t>(m_.vertices.size());
    const auto n = static_cast<int>(st.size());
    for (int i = 0; i < n; ++i) {
      // The direction runs from the ring before to the ring after, so a bend is shared between
      // rings. At the ends the ring itself stands in for the missing neighbour.
      const glm::vec3 axis = glm::normalize(st[static_cast<std::size_t>(std::min(i + 1, n - 1))].centre -
                                            st[static_cast<std::size_t>(std::max(i - 1, 0))].centre);
      // World X with its part along the tube removed, so a ring is square to the tube yet keeps
      // its left and right. A tube running along X leaves nothing, and Y is used instead.
      glm::vec3 side = glm::vec3(1, 0, 0) - axis * axis.x;
      side = glm::length(side) < 1e-3f ? glm::vec3(0, 1, 0) : glm::normalize(side);
      glm::vec3 front = glm::normalize(glm::cross(side, axis));
      // The trunk is listed upwards and the limbs downwards, which would turn the front round.
      // Forcing it towards +Z starts the rings of a tube at matching angles, so the surface does
      // not twist between them.
      if (front.z < 0.0f) front = -front;
      const Station& s = st[static_cast<std::size_t>(i)];
      for (int j = 0; j <= segments; ++j) {
        const float a = 2.0f * kPi * static_cast<float>(j % segments) / static_cast<float>(segments);
        const float ca = std::cos(a), sa = std::sin(a);
        // A superellipse: |x|^p + |z|^p = 1.
        const float e = 2.0f / power;
        // The power is taken of the absolute value and the sign put back, because a negative base
        // with a fractional exponent gives no number. At 45 degrees a power of 2 gives 0.707 and a
        // power of 2.6 gives about 0.766, which pushes the corners out.
        const float x = std::copysign(std::pow(std::abs(ca), e), ca), z = std::copysign(std::pow(std::abs(sa), e), sa);
        const glm::vec3 p = s.centre + side * (s.rx * x) + front * (s.rz * z);
        const glm::vec3 normal = side * (x / s.rx) + front * (z / s.rz);
        vertex(p, normal, s.bind, tint(p, glm::normalize(normal)));
      }
    }
    grid(first, n, segments);
    // The caps reuse the end rings instead of copying them, so shading runs on over the edge. Each
    // outward direction points from the neighbouring ring to the end ring.
    cap(st.front(), glm::normalize(st[0].centre - st[1].centre), first, segments, tint);
    cap(st.back(), glm::normalize(st.back().centre - st[st.size() - 2].centre),
        static_cast<std::uint16_t>(first + (n - 1) * (segments + 1)), segments, tint);
  }

 private:
  void cap(const Station& s, glm::vec3 outward, std::uint16_t ring, int segments,
           const std::function<Tint(const glm::vec3&, const glm::vec3&)>& tint) {
    glm::vec3 sum(0.0f);
    // Stops before the repeated seam vertex, which would count twice and pull the centre towards
    // it.
    for (int j = 0; j < segments; ++j) sum += m_.vertices[static_cast<std::size_t>(ring + j)].position;
    const glm::vec3 centre = sum / static_cast<float>(segments);
    // The middle is raised by half the smaller half-width, so the end is a low cone: half-widths
    // of 0.05 and 0.04 raise it by 0.02.
    const glm::vec3 pole = centre + outward * (std::min(s.rx, s.rz) * 0.5f);
    const std::uint16_t p = vertex(pole, outward, s.bind, tint(pole, outward));
    for (int j = 0; j < segments; ++j)
      triangle(p, static_cast<std::uint16_t>(ring + j), static_cast<std::uint16_t>(ring + j + 1));
  }

  FigureMeshData& m_;
};

// The share of the upper bone a for a point at height `h` near the joint at `joint` where a
// meets the lower bone b, blended over `blend` on either side.
Binding between(Bone a, Bone b, float h, float joint, float blend) {
  // At the joint the two bones share evenly; at `blend` above it a has everything, at `blend`
  // below it b has. The hip station at 0.98 with a joint at 1.02 and a blend of 0.08 gets 0.5 -
  // 0.04 / 0.16 = 0.25 Spine and 0.75 Pelvis.
  const float w = std::clamp(0.5f + (h - joint) / (2.0f * blend), 0.0f, 1.0f);
  return {a, b, w};
}

// The table is made on the first call and kept for the whole run, so the reference stays good.
// Each entry starts from the defaults of Outfit and states only its differences.
const Outfit& outfitFor(FigureBuild build, int suit) {
  static const std::array<Outfit, kFigureMeshes> outfits = [] {
    std::array<Outfit, kFigureMeshes> o{};
    Outfit& person = o[static_cast<std::size_t>(FigureBuild::Person)];
    person.belt = true;

    Outfit& girl = o[static_cast<std::size_t>(FigureBuild::Girl)];
    girl.body = {0.17f, 0.105f, 0.14f, 0.115f, 0.095f, 0.0f, 0.042f, 0.068f, 0.112f, 0.042f};
    girl.hair = Hair::Long, girl.skirt = true, girl.sleeves = Sleeves::Short;

    Outfit& thug = o[static_cast<std::size_t>(FigureBuild::Thug)];
    thug.body = {0.235f, 0.11f, 0.21f, 0.17f, 0.13f, 0.02f, 0.066f, 0.085f, 0.112f, 0.065f};
    thug.sleeves = Sleeves::Bare, thug.hair = Hair::Buzz, thug.beard = true, thug.boots = true;

    Outfit& goon = o[static_cast<std::size_t>(FigureBuild::Goon)];
    goon.body = {0.21f, 0.105f, 0.18f, 0.155f, 0.12f, 0.0f, 0.058f, 0.08f, 0.115f, 0.055f};
    goon.sleeves = Sleeves::Long, goon.hair = Hair::Beanie, goon.collar = true;

    Outfit& robber = o[static_cast<std::size_t>(FigureBuild::Robber)];
    robber.body = {0.2f, 0.1f, 0.17f, 0.145f, 0.11f, 0.0f, 0.054f, 0.076f, 0.115f, 0.05f};
    robber.sleeves = Sleeves::Long, robber.hair = Hair::Balaclava, robber.stripes = true, robber.gloves = true;

    Outfit& boss = o[static_cast<std::size_t>(FigureBuild::Boss)];
    boss.body = {0.23f, 0.12f, 0.21f, 0.2f, 0.14f, 0.07f, 0.064f, 0.088f, 0.118f, 0.062f};
    boss.sleeves = Sleeves::Long, boss.tie = true, boss.hair = Hair::Short, boss.beard = true;

    // The hero: broad shoulders and a narrow waist, in a suit; each suit its own cut.
    Outfit hero;
    hero.body = {0.235f, 0.105f, 0.205f, 0.135f, 0.12f, 0.0f, 0.062f, 0.082f, 0.112f, 0.058f};
    hero.suit = true, hero.sleeves = Sleeves::Long, hero.gloves = true, hero.boots = true, hero.belt = true;
    hero.cape = true;
    const std::size_t h0 = static_cast<std::size_t>(FigureBuild::Hero);
    // Each suit starts as a copy of the common hero, so this has to come before the lines that
    // change single suits.
    for (int s = 0; s < kHeroSuits; ++s) o[h0 + static_cast<std::size_t>(s)] = hero;
    // Sky Blue: the classic, a red cape and boots, a gold diamond.
    o[h0 + 0].emblem = Emblem::Diamond;
    // Crimson: dark side panels, a mask across the eyes, a short cape, a round badge.
    o[h0 + 1].panels = true, o[h0 + 1].maskBand = true, o[h0 + 1].emblem = Emblem::Circle, o[h0 + 1].capeLength = 0.6f;
    // Forest: a hood, a long cape, a leaf of a triangle, no belt buckle shine.
    o[h0 + 2].hair = Hair::Hood, o[h0 + 2].emblem = Emblem::Triangle, o[h0 + 2].capeLength = 0.95f;
    // Shadow: a cowl with ears, a long wide cape, a yellow oval.
    o[h0 + 3].hair = Hair::Cowl, o[h0 + 3].emblem = Emblem::Oval, o[h0 + 3].capeLength = 1.0f,
    o[h0 + 3].capeWidth = 0.56f;
    // Gold: built for speed, no cape; bolts down the sides, a mask, a bolt on the chest.
    o[h0 + 4].cape = false, o[h0 + 4].sideBolts = true, o[h0 + 4].maskBand = true, o[h0 + 4].emblem = Emblem::Bolt;
    // Violet: shoulder armour, a high collar, a star.
    o[h0 + 5].pads = true, o[h0 + 5].collar = true, o[h0 + 5].emblem = Emblem::Star, o[h0 + 5].capeLength = 0.9f;
    return o;
  }();
  return outfits[figureMeshIndex(build, suit)];
}

// The emblem's outline, in metres about its centre (x right, y up).
std::vector<glm::vec2> emblemOutline(Emblem e) {
  // The points must run in order round the edge, as the plate joins each to the next and the last
  // to the first. None leaves the list empty, which makes buildFigure skip the plate.
  std::vector<glm::vec2> pts;
  const auto ring = [&pts](int n, float rx, float ry, float turn = 0.0f) {
    for (int i = 0; i < n; ++i) {
      const float a = turn + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
      pts.emplace_back(rx * std::sin(a), ry * std::cos(a));
    }
  };
  switch (e) {
    case Emblem::None: break;
    case Emblem::Diamond: pts = {{0, 0.07f}, {0.085f, 0.02f}, {0, -0.075f}, {-0.085f, 0.02f}}; break;
    case Emblem::Circle: ring(16, 0.06f, 0.06f); break;
    case Emblem::Triangle: pts = {{0, -0.075f}, {0.075f, 0.055f}, {-0.075f, 0.055f}}; break;
    case Emblem::Oval: ring(16, 0.095f, 0.05f); break;
    case Emblem::Bolt:
      pts = {{0.03f, 0.08f}, {-0.045f, -0.005f}, {0.0f, -0.005f}, {-0.03f, -0.08f}, {0.05f, 0.012f}, {0.005f, 0.012f}};
      break;
    case Emblem::Star:
      for (int i = 0; i < 10; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 10.0f;
        // Even points are tips and odd ones the notches between them, 36 degrees apart, with the
        // first tip straight up.
        const float r = i % 2 == 0 ? 0.075f : 0.032f;
        pts.emplace_back(r * std::sin(a), r * std::cos(a));
      }
      break;
  }
  return pts;
}

// Adds the parts from the trunk outwards and upwards, then hair, emblem and cape. Most sizes are
// multiples of the body's proportions, while many heights on trunk and head are fixed, so builds
// differ more in girth than in height.
void buildFigure(FigureMeshData& m, const Outfit& o) {
  m.body = o.body;
  // Comes first because limbs, neck and cape are placed on these joints. addFigure later poses
  // against the same joints, so mesh and skeleton have to come from the same proportions.
  m.rest = restJoints(o.body);
  const Proportions& b = o.body;
  const Joints& j = m.rest;
  Builder out(m);
  const auto at = [](float x, float h, float z = 0.0f) { return glm::vec3(x, h + kSoleY, z); };

  // The trunk: hips to the base of the neck, painted by height and facing.
  const auto trunkTint = [&o](const glm::vec3& p, const glm::vec3& n) -> Tint {
    // The first test that fits wins, so small details stand before the large areas they lie on.
    const float h = heightOf(p);
    if (o.belt && h > 0.955f && h < 1.02f) return {Paint::Accent, 1.0f};
    // Must come before the shirt below, which covers the same strip and would hide the tie.
    if (o.tie && n.z > 0.0f && std::abs(p.x) < 0.022f && h > 1.0f && h < 1.44f) return {Paint::Accent, 1.0f};
    // The shirt shows in a V that opens upwards from 1.18: at a height of 1.38 it reaches 0.2 *
    // 0.45 = 0.09 to either side.
    if (o.tie && n.z > 0.0f && std::abs(p.x) < (h - 1.18f) * 0.45f && h > 1.18f) return {Paint::White, 1.0f};
    if (o.panels && std::abs(n.x) > 0.72f) return {Paint::Trim, 1.0f};
    // The pattern repeats every 1/9 metre of height, and the share of z slants it.
    if (o.sideBolts && std::abs(n.x) > 0.8f && std::fmod(h * 9.0f + p.z * 14.0f, 1.0f) < 0.45f) return {Paint::Accent, 1.0f};
    if (o.suit) return {h > 0.98f ? Paint::Top : Paint::Bottom, 1.0f};
    // Twelve stripes to the metre, white in the lower half of each: 1.02 * 12 = 12.24 is white,
    // 1.05 * 12 = 12.6 is not. The arms use the same sum, so the stripes line up across the body.
    if (o.stripes && h > 1.0f && std::fmod(h * 12.0f, 1.0f) < 0.5f) return {Paint::White, 1.0f};
    if (o.sleeves == Sleeves::Bare && h > 1.38f && std::abs(n.x) > 0.55f) return {Paint::Skin, 1.0f};
    return {h > 1.0f ? Paint::Top : Paint::Bottom, 1.0f};
  };
  const float belly = b.belly;
  // A belly both moves the centre forward and deepens the section, so it grows mostly to the
  // front. At 1.08 a belly of 0.07 adds 1.8 * 0.07 = 0.126 in front and 0.2 * 0.07 = 0.014 behind.
  std::vector<Builder::Station> trunk{
      {at(0, 0.80f, 0.0f), b.hips + 0.02f, 0.075f, {Bone::Pelvis}},
      {at(0, 0.88f, 0.0f), b.hips + b.leg * 0.95f, 0.1f, {Bone::Pelvis}},
      {at(0, 0.98f, 0.005f + belly * 0.4f), b.waist + 0.02f, b.depth * 0.9f + belly * 0.5f, between(Bone::Spine, Bone::Pelvis, 0.98f, 1.02f, 0.08f)},
      {at(0, 1.08f, 0.01f + belly * 0.8f), b.waist, b.depth * 0.88f + belly, {Bone::Spine}},
      {at(0, 1.2f, 0.012f + belly * 0.5f), b.chest * 0.96f, b.depth + belly * 0.5f, between(Bone::Chest, Bone::Spine, 1.2f, 1.22f, 0.08f)},
      {at(0, 1.31f, 0.015f), b.chest, b.depth, {Bone::Chest}},
      {at(0, 1.40f, 0.0f), b.shoulders + 0.015f, b.depth * 0.82f, {Bone::Chest}},
      {at(0, 1.455f, -0.01f), b.shoulders * 0.62f, b.depth * 0.6f, {Bone::Chest}},
  };
  // Suits and broad shoulders get a squarer section. The 2.6 is also built into the emblem's
  // surface further down, so the two must change together.
  out.loft(trunk, trunkTint, 20, o.suit || o.body.shoulders > 0.22f ? 2.6f : 2.3f);

  // The skirt flares from the waist over the thighs, each half going with its leg.
  if (o.skirt) {
    const auto skirtTint = [](const glm::vec3&, const glm::vec3&) { return Tint{Paint::Bottom, 1.0f}; };
    std::vector<Builder::Station> skirt{
        {at(0, 1.0f), b.waist + 0.03f, b.depth + 0.01f, {Bone::Pelvis}},
        {at(0, 0.82f), b.hips + 0.13f, 0.15f, {Bone::Pelvis}},
        {at(0, 0.62f), b.hips + 0.17f, 0.19f, {Bone::Pelvis}},
    };
    // Remembers where the skirt starts, so that the loop below binds the skirt's vertices anew and
    // leaves the trunk alone.
    const auto first = m.vertices.size();
    out.loft(skirt, skirtTint, 18);
    for (std::size_t i = first; i < m.vertices.size(); ++i) {
      SkinnedVertex& v = m.vertices[i];
      const float h = heightOf(v.position);
      const Bone thigh = v.position.x < 0.0f ? Bone::ThighL : Bone::ThighR;
      // The waist follows the pelvis alone. Halfway down, at 0.81, the share is 0.19 / 0.38 = 0.5,
      // and at the hem it is held at 0.35, so a thigh never takes more than 0.65.
      v.skin = {static_cast<float>(index(Bone::Pelvis)), static_cast<float>(index(thigh)),
                std::clamp((h - 0.62f) / 0.38f, 0.35f, 1.0f)};
    }
  }

  // Arms: shoulder to wrist in one tube, bending at the elbow.
  for (float side : {-1.0f, 1.0f}) {
    // The left side is at negative x; the skirt's choice of thigh above follows the same rule.
    const bool left = side < 0.0f;
    const Bone upper = left ? Bone::UpperArmL : Bone::UpperArmR, fore = left ? Bone::ForearmL : Bone::ForearmR;
    const Bone hand = left ? Bone::HandL : Bone::HandR, clav = left ? Bone::ClavicleL : Bone::ClavicleR;
    const glm::vec3 s = j[index(upper)], e = j[index(fore)], w = j[index(hand)];
    const auto armTint = [&o](const glm::vec3& p, const glm::vec3& n) -> Tint {
      const float h = heightOf(p);
      // Stands first so that a glove covers side panels too. A build with gloves but no suit gets
      // them from handTint only.
      if (o.suit && o.gloves && h < 1.0f) return {Paint::Trim, 1.0f};
      if (o.panels && std::abs(n.x) > 0.75f) return {Paint::Trim, 1.0f};
      if (o.stripes && h > 1.0f && std::fmod(h * 12.0f, 1.0f) < 0.5f) return {Paint::White, 1.0f};
      switch (o.sleeves) {
        case Sleeves::Bare: return {Paint::Skin, 1.0f};
        case Sleeves::Short: return {h > 1.27f ? Paint::Top : Paint::Skin, 1.0f};
        case Sleeves::Long: return {Paint::Top, 1.0f};
      }
      return {Paint::Top, 1.0f};
    };
    const float r = b.arm;
    const auto along = [](glm::vec3 a, glm::vec3 c, float t) { return a + (c - a) * t; };
    // The weights slide from one bone to the next over several stations, evenly shared right at
    // the elbow, so the tube bends in a curve and does not crease. The top station is shared with
    // the clavicle to follow a raised shoulder.
    std::vector<Builder::Station> arm{
        {s + glm::vec3(0, 0.02f, 0), r * 1.0f, r * 1.05f, {clav, upper, 0.5f}},
        {along(s, e, 0.15f), r * 1.08f, r * 1.12f, {upper}},
        {along(s, e, 0.55f), r, r * 1.05f, {upper}},
        {along(s, e, 0.92f), r * 0.82f, r * 0.85f, {upper, fore, 0.75f}},
        {e, r * 0.8f, r * 0.82f, {upper, fore, 0.5f}},
        {along(e, w, 0.12f), r * 0.84f, r * 0.86f, {fore, upper, 0.8f}},
        {along(e, w, 0.45f), r * 0.8f, r * 0.78f, {fore}},
        {w + glm::vec3(0, 0.01f, 0), r * 0.58f, r * 0.52f, {fore, hand, 0.7f}},
    };
    out.loft(arm, armTint, 12);
    // A rounded shoulder over the joint.
    const Tint shoulderTint = armTint(s + glm::vec3(0, 0.1f, 0), {side, 0, 0});
    // Its colour was asked of armTint for a point above the shoulder facing outwards, so it
    // matches the sleeve or the side panel without rules of its own.
    out.ellipsoid(s + glm::vec3(-side * 0.006f, 0.0f, 0), {r * 1.15f, r * 1.05f, r * 1.15f}, {upper, clav, 0.6f},
                  shoulderTint, 7, 12);
    if (o.pads)
      out.ellipsoid(s + glm::vec3(side * 0.015f, 0.035f, 0), {r * 1.75f, r * 1.05f, r * 1.7f}, {clav, upper, 0.5f},
                    Tint{Paint::Accent, 1.0f}, 6, 12);
    // The hand: a palm with fingers together and a thumb, in skin or glove.
    const Tint handTint{o.gloves ? Paint::Trim : Paint::Skin, 1.0f};
    // Hands hang straight down from the wrist in the rest pose. The fingers and thumb below are
    // placed from the palm, with the thumb to the front and slightly inwards.
    const glm::vec3 palm = w + glm::vec3(side * 0.006f, -0.07f, 0.005f);
    out.ellipsoid(palm, {0.026f, 0.07f, 0.045f}, {hand}, handTint, 7, 10);
    out.ellipsoid(palm + glm::vec3(-side * 0.004f, -0.045f, 0.005f), {0.022f, 0.04f, 0.04f}, {hand}, handTint, 5, 8);
    out.ellipsoid(palm + glm::vec3(-side * 0.01f, 0.015f, 0.04f), {0.014f, 0.035f, 0.014f}, {hand}, handTint, 5, 8);
  }

  // Legs: hip to ankle, bending at the knee; shoes or boots.
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0.0f;
    const Bone thigh = left ? Bone::ThighL : Bone::ThighR, shin = left ? Bone::ShinL : Bone::ShinR;
    const Bone foot = left ? Bone::FootL : Bone::FootR;
    const glm::vec3 hp = j[index(thigh)], k = j[index(shin)], a = j[index(foot)];
    const auto legTint = [&o](const glm::vec3& p, const glm::vec3& n) -> Tint {
      const float h = heightOf(p);
      // A suit's boots reach 0.4 up the shin, other boots 0.3. Tested first, so neither bolts nor
      // panels run over them.
      if (o.boots && h < (o.suit ? 0.4f : 0.3f)) return {Paint::Shoes, 1.0f};
      if (o.sideBolts && std::abs(n.x) > 0.8f && std::fmod(h * 9.0f, 1.0f) < 0.45f) return {Paint::Accent, 1.0f};
      if (o.panels && std::abs(n.x) > 0.75f) return {Paint::Trim, 1.0f};
      // Under a skirt the legs are bare, and the Bottom slot colours the skirt itself.
      if (o.skirt) return {Paint::Skin, 1.0f};
      return {Paint::Bottom, 1.0f};
    };
    const float r = b.leg;
    const auto along = [](glm::vec3 p, glm::vec3 q, float t) { return p + (q - p) * t; };
    // Built like the arm: an even share at the hip, knee and ankle, single bones in between. The
    // fuller station at 0.35 below the knee is the calf.
    std::vector<Builder::Station> leg{
        {hp + glm::vec3(0, 0.06f, 0), r * 0.95f, r, {Bone::Pelvis, thigh, 0.5f}},
        {along(hp, k, 0.12f), r * 1.0f, r * 1.05f, {thigh, Bone::Pelvis, 0.85f}},
        {along(hp, k, 0.55f), r * 0.86f, r * 0.9f, {thigh}},
        {along(hp, k, 0.93f), r * 0.64f, r * 0.68f, {thigh, shin, 0.75f}},
        {k, r * 0.62f, r * 0.66f, {thigh, shin, 0.5f}},
        {along(k, a, 0.1f), r * 0.64f, r * 0.68f, {shin, thigh, 0.8f}},
        {along(k, a, 0.35f), r * 0.68f, r * 0.74f, {shin}},
        {along(k, a, 0.8f), r * 0.46f, r * 0.5f, {shin}},
        {a + glm::vec3(0, 0.0f, 0), r * 0.44f, r * 0.46f, {shin, foot, 0.5f}},
    };
    out.loft(leg, legTint, 12);
    const glm::vec3 toe = a + glm::vec3(0, -0.045f, 0.06f);
    const Tint shoe{Paint::Shoes, 1.0f};
    out.ellipsoid(toe, {0.052f, 0.045f, 0.125f}, {foot}, shoe, 7, 12);
    // A flatter, slightly longer and wider shape under the shoe, at 0.6 shade, shows as the sole.
    out.ellipsoid(toe + glm::vec3(0, -0.03f, -0.005f), {0.056f, 0.018f, 0.13f}, {foot}, Tint{Paint::Shoes, 0.6f}, 5, 12);
  }

  // Neck and head.
  const glm::vec3 neck = j[index(Bone::Neck)];
  const Tint neckTint{o.suit && o.collar ? Paint::Top : (o.hair == Hair::Cowl || o.hair == Hair::Balaclava ? Paint::Hair : Paint::Skin), 1.0f};
  // Starts a little below the joint and ends above it, so both ends are buried in the trunk and
  // the head and no gap shows when the neck bends.
  out.loft({{neck + glm::vec3(0, -0.03f, -0.005f), b.neck * 1.1f, b.neck * 1.05f, {Bone::Chest, Bone::Neck, 0.5f}},
            {neck + glm::vec3(0, 0.05f, 0.0f), b.neck, b.neck, {Bone::Neck}},
            {neck + glm::vec3(0, 0.12f, 0.01f), b.neck * 0.95f, b.neck, {Bone::Head, Bone::Neck, 0.7f}}},
           [neckTint](const glm::vec3&, const glm::vec3&) { return neckTint; }, 10);
  if (o.collar) {
    const Tint collar{o.suit ? Paint::Cape : Paint::Top, o.suit ? 0.8f : 0.9f};
    out.loft({{neck + glm::vec3(0, -0.02f, -0.01f), b.neck * 1.7f, b.neck * 1.6f, {Bone::Chest}},
              {neck + glm::vec3(0, 0.06f, -0.02f), b.neck * 1.55f, b.neck * 1.45f, {Bone::Chest, Bone::Neck, 0.5f}}},
             [collar](const glm::vec3&, const glm::vec3&) { return collar; }, 12);
  }
  const float hr = b.head;
  // The head's height is fixed and not read from the joints. A head size of 0.115 puts the crown
  // at 1.675 + 0.115 * 1.06 = 1.797, close to the full height of 1.8.
  const glm::vec3 head = at(0, 1.675f, 0.01f);
  const Binding onHead{Bone::Head};
  const bool coveredFace = o.hair == Hair::Balaclava;
  const auto skinOrMask = [&o](glm::vec3 d) -> Tint {
    if (o.hair == Hair::Balaclava) {
      // An opening for the eyes, given as a range of directions, so it scales with the head. The
      // shell added for the balaclava leaves this front part uncovered.
      const bool eyes = d.z > 0.55f && d.y > -0.05f && d.y < 0.36f;
      return {eyes ? Paint::Skin : Paint::Hair, 1.0f};
    }
    if (o.maskBand && d.z > 0.2f && d.y > 0.02f && d.y < 0.33f) return {Paint::Trim, 1.0f};
    return {Paint::Skin, 1.0f};
  };
  out.ellipsoid(head, {hr * 0.9f, hr * 1.06f, hr}, onHead, skinOrMask, 10, 16);
  // Jaw and chin.
  out.ellipsoid(head + glm::vec3(0, -hr * 0.48f, hr * 0.22f), {hr * 0.68f, hr * 0.5f, hr * 0.7f}, onHead,
                [&o, coveredFace](glm::vec3 d) -> Tint {
                  // A covered face takes precedence over a beard. Both use the Hair slot, but the
                  // beard stops at 0.2 and leaves the upper part as skin.
                  if (coveredFace) return {Paint::Hair, 1.0f};
                  if (o.beard && (d.y < 0.2f)) return {Paint::Hair, 1.0f};
                  return {Paint::Skin, 1.0f};
                },
                7, 12);
  // Ears.
  for (float side : {-1.0f, 1.0f})
    out.ellipsoid(head + glm::vec3(side * hr * 0.88f, -hr * 0.05f, -hr * 0.05f), {hr * 0.12f, hr * 0.26f, hr * 0.18f},
                  onHead, Tint{coveredFace ? Paint::Hair : Paint::Skin, 0.92f}, 5, 8);
  // The face: eyes with pupils, brows, a nose and a mouth.
  const float faceZ = head.z + hr * 0.9f;
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 eye = head + glm::vec3(side * hr * 0.34f, hr * 0.12f, hr * 0.8f);
    out.ellipsoid(eye, {hr * 0.17f, hr * 0.12f, hr * 0.12f}, onHead, Tint{Paint::White, 1.0f}, 5, 8);
    // The pupil reaches 0.09 + 0.05 = 0.14 head sizes in front of the eye's centre and the white
    // only 0.12, so the pupil stands proud of it and shows.
    out.ellipsoid(eye + glm::vec3(0, 0, hr * 0.09f), {hr * 0.085f, hr * 0.09f, hr * 0.05f}, onHead, Tint{Paint::Dark, 1.0f}, 4, 8);
    const Tint brow{coveredFace ? Paint::Hair : Paint::Hair, 0.85f};
    out.ellipsoid(eye + glm::vec3(side * hr * 0.02f, hr * 0.2f, hr * 0.04f), {hr * 0.2f, hr * 0.05f, hr * 0.07f}, onHead,
                  brow, 4, 8);
  }
  out.ellipsoid(glm::vec3(0, head.y - hr * 0.08f, faceZ), {hr * 0.12f, hr * 0.22f, hr * 0.16f}, onHead,
                Tint{coveredFace ? Paint::Hair : Paint::Skin, 0.95f}, 5, 8);
  out.ellipsoid(glm::vec3(0, head.y - hr * 0.45f, faceZ - hr * 0.12f), {hr * 0.26f, hr * 0.06f, hr * 0.08f}, onHead,
                Tint{Paint::Dark, 1.25f}, 4, 10);

  // Hair: a shell over the head that sinks inside it where there is no hair.
  const auto shell = [&](glm::vec3 scale, const std::function<bool(glm::vec3)>& covers, Tint tint) {
    // Uncovered directions shrink to 0.86 and vanish inside the head: the largest scale, 1.12,
    // gives 1.12 * 0.86 = 0.96. A scale above about 1 / 0.86 = 1.16 would leave the bare parts
    // showing.
    out.ellipsoid(head + glm::vec3(0, hr * 0.04f, -hr * 0.02f), {hr * 0.9f * scale.x, hr * 1.06f * scale.y, hr * scale.z},
                  onHead, [tint](glm::vec3) { return tint; }, 12, 18, glm::mat3(1.0f),
                  [covers](glm::vec3 d) { return covers(d) ? 1.0f : 0.86f; });
  };
  switch (o.hair) {
    case Hair::Bald: break;
    case Hair::Short:
      shell({1.08f, 1.07f, 1.08f}, [](glm::vec3 d) { return d.y > 0.25f - std::min(0.0f, d.z) * 0.9f && !(d.z > 0.55f && d.y < 0.6f); },
            {Paint::Hair, 1.0f});
      break;
    case Hair::Buzz:
      shell({1.03f, 1.03f, 1.03f}, [](glm::vec3 d) { return d.y > 0.3f - std::min(0.0f, d.z) * 0.6f && !(d.z > 0.6f && d.y < 0.65f); },
            {Paint::Hair, 1.0f});
      break;
    case Hair::Long:
      // Covers the crown and everything behind the ears' line, but keeps the forehead free: a
      // direction with y 0.5 and z 0.87 passes the first test and is turned away by the second.
      shell({1.1f, 1.08f, 1.1f}, [](glm::vec3 d) { return (d.y > 0.3f || d.z < 0.25f) && !(d.z > 0.5f && d.y < 0.62f); },
            {Paint::Hair, 1.0f});
      // Hanging down the back to the shoulders.
      out.ellipsoid(head + glm::vec3(0, -hr * 1.0f, -hr * 0.55f), {hr * 0.85f, hr * 1.05f, hr * 0.42f},
                    {Bone::Head, Bone::Neck, 0.6f}, Tint{Paint::Hair, 0.95f}, 7, 12);
      break;
    case Hair::Beanie:
      shell({1.12f, 1.1f, 1.12f}, [](glm::vec3 d) { return d.y > 0.22f; }, {Paint::Hair, 1.0f});
      break;
    case Hair::Balaclava:
      shell({1.05f, 1.05f, 1.05f}, [](glm::vec3 d) { return d.y > 0.3f || d.z < 0.3f; }, {Paint::Hair, 1.0f});
      break;
    case Hair::Cowl:
    case Hair::Hood: {
      const bool cowl = o.hair == Hair::Cowl;
      // The cowl matches the suit and the hood matches the cape, slightly darkened so it stands
      // out from the cape below it.
      const Tint tint{cowl ? Paint::Top : Paint::Cape, cowl ? 1.0f : 0.85f};
      // Open at the face below the brow (a hood) or only below the nose (a cowl).
      shell({1.12f, 1.1f, 1.1f},
            [cowl](glm::vec3 d) { return !(d.z > 0.35f && d.y < (cowl ? -0.1f : 0.45f) && d.y > -0.85f); }, tint);
      if (cowl) {
        for (float side : {-1.0f, 1.0f}) {
          const float s = side;
          // Two stations are enough for an ear: the tube narrows from 0.22 to 0.06 head sizes and
          // the cap closes the tip.
          out.loft({{head + glm::vec3(s * hr * 0.55f, hr * 0.8f, 0), hr * 0.22f, hr * 0.18f, onHead},
                    {head + glm::vec3(s * hr * 0.62f, hr * 1.25f, 0), hr * 0.06f, hr * 0.05f, onHead}},
                   [tint](const glm::vec3&, const glm::vec3&) { return tint; }, 8);
        }
      } else {
        // The loose back of the hood, shared between neck and head so that it gives when the head
        // turns.
        out.ellipsoid(head + glm::vec3(0, -hr * 0.6f, -hr * 0.75f), {hr * 0.95f, hr * 0.7f, hr * 0.45f},
                      {Bone::Neck, Bone::Head, 0.5f}, tint, 6, 12);
      }
      break;
    }
  }
  // The beanie stands for a hooded top here; there is no separate flag for it.
  if (!o.suit && o.hair == Hair::Beanie) {
    // The hood of a hooded top, down on the back.
    out.ellipsoid(neck + glm::vec3(0, 0.0f, -b.depth * 0.75f), {b.neck * 2.4f, b.neck * 1.4f, b.neck * 1.1f},
                  {Bone::Chest}, Tint{Paint::Top, 0.88f}, 6, 12);
  }

  // The emblem, a thin plate on the chest's curve.
  const std::vector<glm::vec2> outline = emblemOutline(o.emblem);
  if (!outline.empty()) {
    const float cy = 1.3f;
    const float rx = b.chest, rz = b.depth;
    const auto surface = [&](glm::vec2 q, float lift) {
      // Held short of the edge so the power below never gets a negative base, however far a point
      // lies from the middle.
      const float across = std::clamp(q.x / rx, -0.95f, 0.95f);
      // Solves the trunk's own section for z: the same exponent, the chest's half-widths and the
      // 0.015 forward offset of the station at 1.31. The plate therefore follows the chest, `lift`
      // in front of it.
      return at(q.x, cy + q.y, 0.015f + rz * std::pow(1.0f - std::pow(std::abs(across), 2.6f), 1.0f / 2.6f) + lift);
    };
    const Tint plate{Paint::Accent, 1.0f};
    const std::uint16_t c = out.vertex(surface({0, 0}, 0.006f), {0, 0, 1}, {Bone::Chest}, plate);
    std::vector<std::uint16_t> rim;
    for (const glm::vec2& q : outline) rim.push_back(out.vertex(surface(q, 0.006f), {0, 0, 1}, {Bone::Chest}, plate));
    for (std::size_t i = 0; i < rim.size(); ++i) out.triangle(c, rim[i], rim[(i + 1) % rim.size()]);
    // A darker border round it so it reads against any suit.
    std::vector<std::uint16_t> border;
    // A quarter larger than the plate but lifted 3 mm against its 6 mm, so the border lies behind
    // the plate and slopes up to its rim.
    for (const glm::vec2& q : outline)
      border.push_back(out.vertex(surface(q * 1.25f, 0.003f), {0, 0, 1}, {Bone::Chest}, Tint{Paint::Cape, 0.7f}));
    for (std::size_t i = 0; i < rim.size(); ++i) {
      const std::size_t n = (i + 1) % rim.size();
      // Two triangles fill each gap between border and rim. All the normals point forward, so
      // triangle() turns them to the front whichever way the outline runs.
      out.triangle(border[i], border[n], rim[n]);
      out.triangle(border[i], rim[n], rim[i]);
    }
  }

  // The cape: two sheets back to back (outside and lining), from the shoulders down the back,
  // gathered at the neck and falling in folds, bound to its two bones so it swings and streams.
  if (o.cape) {
    constexpr int kRows = 12, kCols = 12;
    const float top = 1.45f, bottom = top - o.capeLength;
    const glm::vec3 capeTop = j[index(Bone::CapeTop)], capeLow = j[index(Bone::CapeLow)];
    // The points are worked out once and used by both sheets, so outside and lining have the same
    // folds.
    std::vector<glm::vec3> p(static_cast<std::size_t>(kRows * (kCols + 1)));
    const auto at2 = [&p](int r, int c) -> glm::vec3& { return p[static_cast<std::size_t>(r * (kCols + 1) + c)]; };
    for (int r = 0; r < kRows; ++r) {
      const float t = static_cast<float>(r) / (kRows - 1);
      const float h = top + (bottom - top) * t;
      // The root widens the cape quickly below the shoulders: a quarter of the way down,
      // sqrt(0.25) = 0.5 of the change in width is already made.
      const float half = b.shoulders * 0.7f + (o.capeWidth * 0.5f - b.shoulders * 0.7f) * std::sqrt(t);
      for (int c = 0; c <= kCols; ++c) {
        const float u = static_cast<float>(c) / kCols * 2.0f - 1.0f;
        // Round over the shoulders at the top, flatter and folded lower down.
        const float wrap = (1.0f - t) * 0.1f + 0.04f;
        // Three waves across the width, none at the collar and 18 mm deep at the hem.
        const float folds = 0.018f * t * std::cos(u * kPi * 3.0f);
        // Behind the back is negative z. The u * u term brings the side edges forward, by 0.14 at
        // the top and 0.04 at the hem, while the middle stays back.
        at2(r, c) = {u * half, h + kSoleY, capeTop.z - 0.01f + u * u * wrap - t * 0.04f + folds};
      }
    }
    for (int sheet = 0; sheet < 2; ++sheet) {
      const float facing = sheet == 0 ? -1.0f : 1.0f;  // the outside faces back
      // Read again for each sheet, as the second one starts after the vertices of the first.
      const auto first = static_cast<std::uint16_t>(m.vertices.size());
      for (int r = 0; r < kRows; ++r)
        for (int c = 0; c <= kCols; ++c) {
          // Slopes are taken between the neighbours on either side, and the clamps make the edges
          // use their own point in place of a missing one.
          const glm::vec3 across = at2(r, std::min(c + 1, kCols)) - at2(r, std::max(c - 1, 0));
          const glm::vec3 down = at2(std::min(r + 1, kRows - 1), c) - at2(std::max(r - 1, 0), c);
          glm::vec3 n = glm::normalize(glm::cross(across, down));
          // Both sheets get the same slope, so the sign alone sets them apart; the triangles then
          // follow the normals and the sheets face opposite ways.
          if (n.z * facing < 0.0f) n = -n;
          const float h = heightOf(at2(r, c));
          // The top row holds mostly to the chest, so the collar stays put while the cape swings.
          // Lower rows pass from the upper cape bone to the lower within 0.12 of its joint.
          const Binding bind = r == 0 ? Binding{Bone::Chest, Bone::CapeTop, 0.6f}
                                      : between(Bone::CapeTop, Bone::CapeLow, h, heightOf(capeLow), 0.12f);
          // Each sheet moves 3 mm along its own normal, which keeps them 6 mm apart so they do not
          // flicker through each other. The lining is darker.
          out.vertex(at2(r, c) + n * 0.003f, n, bind, Tint{Paint::Cape, sheet == 0 ? 1.0f : 0.72f});
        }
      out.grid(first, kRows, kCols);
    }
    // The clasps at the shoulders.
    for (float side : {-1.0f, 1.0f})
      out.ellipsoid(at(side * b.shoulders * 0.66f, 1.43f, b.depth * 0.55f), glm::vec3(0.022f), {Bone::Chest},
                    Tint{Paint::Accent, 1.0f}, 4, 8);
  }
}

}  // namespace

// The names must stand in the order of the enum, because the position found is cast to a build.
// The match is exact. An unknown name gives Count, which figureMeshIndex and figurePalette treat
// as a plain person.
FigureBuild figureBuildNamed(std::string_view name) {
  static constexpr std::array<std::string_view, static_cast<std::size_t>(FigureBuild::Count)> kNames{
      "person", "girl", "thug", "goon", "robber", "boss", "hero"};
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<FigureBuild>(i);
  return FigureBuild::Count;
}

// The hero must be the last build before Count, since its suits take the indices from there on.
// With Hero at 6, suit 3 is mesh 9, and a suit out of range goes to the nearest valid one.
std::size_t figureMeshIndex(FigureBuild build, int suit) {
  if (build == FigureBuild::Hero)
    return static_cast<std::size_t>(FigureBuild::Hero) + static_cast<std::size_t>(std::clamp(suit, 0, kHeroSuits - 1));
  return build == FigureBuild::Count ? 0 : static_cast<std::size_t>(build);
}

// The first call builds every mesh and so takes far longer than later ones, which only look up.
// The meshes last for the whole run, so the reference can be kept.
const FigureMeshData& figureMesh(std::size_t meshIndex) {
  static const std::array<FigureMeshData, kFigureMeshes> meshes = [] {
    std::array<FigureMeshData, kFigureMeshes> all;
    for (std::size_t i = 0; i < kFigureMeshes; ++i) {
      // Turns an index back into build and suit, the reverse of figureMeshIndex; a change to one
      // needs the same change in the other.
      const bool hero = i >= static_cast<std::size_t>(FigureBuild::Hero);
      const FigureBuild build = hero ? FigureBuild::Hero : static_cast<FigureBuild>(i);
      const int suit = hero ? static_cast<int>(i - static_cast<std::size_t>(FigureBuild::Hero)) : 0;
      buildFigure(all[i], outfitFor(build, suit));
    }
    return all;
  }();
  // An index past the end gives the last mesh, the highest hero suit, instead of reading outside
  // the table.
  return meshes[std::min(meshIndex, kFigureMeshes - 1)];
}

}  // namespace sky
