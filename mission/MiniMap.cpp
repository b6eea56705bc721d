/*
 * Gathers a scene's map icons and paints them in a square centred on the hero. iconsOf flattens
 * world positions to X, Z and fills the list in painting order; paint refills its scratch list
 * through it, asks up for the map's direction and projects each icon to pixels with two dot
 * products and one scale. Footprints are clipped to the square and drawn first, then the north
 * letter, the enemy dots and goal diamonds, and last the hero's arrowhead.
 */
#include "mission/MiniMap.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/PlacedLooks.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Look.h"
#include "engine/scene/SurfacePattern.h"
#include "engine/store/StoredSettings.h"
#include "mission/GoalMarker.h"
#include "packages/character/Health.h"
#include "progress/StoredKeys.h"

namespace sky {

namespace {

glm::vec2 flat(const glm::vec3& v) { return {v.x, v.z}; }

// A convex polygon cut to the square |x|, |y| <= h (Sutherland-Hodgman, one edge at a time).
using Polygon = std::vector<glm::vec2>;
// Edges 0 to 3 cut at +x, -x, +y and -y. Each pass reads poly, writes the kept corners and the
// crossings to scratch, then swaps the two, so scratch must be a different vector. A polygon
// wholly outside ends up empty.
void clipToSquare(Polygon& poly, float h, Polygon& scratch) {
  for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
    const int axis = edge / 2;
    const float sign = edge % 2 == 0 ? 1.0f : -1.0f;
    auto inside = [&](glm::vec2 p) { return sign * p[axis] <= h; };
    scratch.clear();
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
      const bool ina = inside(a), inb = inside(b);
      if (ina) scratch.push_back(a);
      if (ina != inb) {
        // One end is inside and the other is not, so their coordinates differ and the divisor is
        // not zero. With h = 10, a at 4 and b at 16, t = 6 / 12 = 0.5.
        const float t = (sign * h - a[axis]) / (b[axis] - a[axis]);
        scratch.push_back(a + (b - a) * t);
      }
    }
    poly.swap(scratch);
  }
}

const glm::vec4 kBack{0.05f, 0.07f, 0.12f, 0.72f};
const glm::vec4 kStreet{0.42f, 0.44f, 0.5f, 0.95f};
const glm::vec4 kBuilding{0.72f, 0.74f, 0.8f, 0.95f};
const glm::vec4 kGoal{1.0f, 0.8f, 0.12f, 1.0f};
const glm::vec4 kEnemy{0.95f, 0.22f, 0.16f, 1.0f};
const glm::vec4 kHero{0.3f, 0.85f, 1.0f, 1.0f};

}  // namespace

SKY_DESCRIBE(MiniMap, d) { SKY_FIELD(d, range); }

void MiniMap::iconsOf(Scene& scene, std::vector<MapIcon>& out, float reach) {
  out.clear();
  const SceneObject* hero = scene.findWithTag("Player");
  const glm::vec2 heroAt = hero ? flat(hero->transform().position()) : glm::vec2(0.0f);
  // Without a hero there is nothing to measure from, so the reach is ignored and the whole scene
  // is listed.
  const bool near = reach > 0.0f && hero != nullptr;
  static PlacedLooks placed;  // kept between frames (the game has one thread), as the buildings below
  static std::vector<MapIcon> buildings;
  buildings.clear();
  placed.forEach(scene, [&](const PlacedLook& p) {
    const Look& look = *p.look;
    const bool street = p.pattern == SurfacePattern::Lanes, building = isFacade(p.pattern);
    if (!street && !building) return;
    // Column 3 of the world matrix is the position; columns 0 and 2 are the object's X and Z axes
    // with their scale. Halved, they reach from the centre to the sides of a shape one unit wide:
    // a column of (20, 0, 0) gives a half axis of 10 metres.
    const glm::mat4& w = p.world;
    if (near && glm::distance(flat(p.centre), heroAt) > reach + p.radius) return;
    // Streets first, so buildings are painted over them.
    (street ? out : buildings)
        .push_back({street ? MapIcon::Kind::Street : MapIcon::Kind::Building, &look.object(), flat(glm::vec3(w[3])),
                    flat(glm::vec3(w[0])) * 0.5f, flat(glm::vec3(w[2])) * 0.5f});
  });
  out.insert(out.end(), buildings.begin(), buildings.end());
  static std::vector<GoalMarker*> shown;  // kept between frames (the game has one thread)
  GoalMarker::collectShown(scene, shown);
  for (const GoalMarker* m : shown)
    if (!m->isEnemy()) out.push_back({MapIcon::Kind::Goal, &m->object(), flat(m->transform().position())});
  for (const Health* health : Health::allEnabled()) {
    // allEnabled is not limited to one scene, so other scenes' entries are dropped here.
    if (&health->scene() != &scene || health->depleted()) continue;
    if (!health->object().compareTag("Enemy")) continue;
    out.push_back({MapIcon::Kind::Enemy, &health->object(), flat(health->transform().position())});
  }
  if (hero != nullptr) {
    glm::vec2 facing = flat(hero->transform().forward());
    // A hero facing straight up or down has almost no horizontal heading, and normalizing a zero
    // vector would give NaN; +Z stands in.
    facing = glm::length(facing) > 1e-4f ? glm::normalize(facing) : glm::vec2(0.0f, 1.0f);
    out.push_back({MapIcon::Kind::Hero, hero, flat(hero->transform().position()), {}, {}, facing});
  }
}

glm::vec2 MiniMap::up() const {
  if (store().getInt(keys::MapNorthUp) == 1) return {0.0f, 1.0f};
  if (const Camera* camera = Camera::drawn(scene())) {
    const glm::vec2 ahead = flat(camera->transform().forward());
    // A camera looking straight down gives no usable heading, so the map falls back to north up.
    if (glm::length(ahead) > 1e-4f) return glm::normalize(ahead);
  }
  return {0.0f, 1.0f};
}

void MiniMap::paint(ScreenPainter& painter) const {
  // The square's corners lie range * sqrt(2) from the hero at its centre.
  iconsOf(scene(), icons_, std::max(range, 1.0f) * 1.5f);
  const UiRect& box = painter.rect();
  const glm::vec2 centre = box.centre();
  // The shorter side sets the size, so the map stays square in an oblong element.
  const float half = std::min(box.size().x, box.size().y) * 0.5f;
  painter.rect({centre - glm::vec2(half), centre + glm::vec2(half)}, kBack, half * 0.08f);
  const float inner = half * 0.94f;

  const MapIcon* hero = nullptr;
  for (const MapIcon& i : icons_)
    if (i.kind == MapIcon::Kind::Hero) hero = &i;
  const glm::vec2 middle = hero ? hero->at : glm::vec2(0.0f);
  // r is u turned a quarter clockwise: with north up, u = (0, 1) gives r = (1, 0), so +X points
  // right.
  const glm::vec2 u = up(), r(u.y, -u.x);
  // Pixels per metre. The floor of 1 keeps a zero or negative range from dividing by zero or
  // mirroring the map.
  const float k = inner / std::max(range, 1.0f);
  // World X, Z to the map's own frame, pixels from its centre (right, up).
  auto toMap = [&](glm::vec2 p) { return glm::vec2(glm::dot(p - middle, r), glm::dot(p - middle, u)) * k; };
  auto axis = [&](glm::vec2 v) { return glm::vec2(glm::dot(v, r), glm::dot(v, u)) * k; };

  Polygon poly, scratch;
  for (const MapIcon& i : icons_) {
    if (i.kind != MapIcon::Kind::Street && i.kind != MapIcon::Kind::Building) continue;
    const glm::vec2 c = toMap(i.at), ax = axis(i.halfX), az = axis(i.halfZ);
    // The sum of all four parts is at least the footprint's extent along either map axis, so the
    // test below never drops one that would show; it may let a few through for the clip to empty.
    const float reach = std::abs(ax.x) + std::abs(az.x) + std::abs(ax.y) + std::abs(az.y);
    if (std::abs(c.x) - reach > inner || std::abs(c.y) - reach > inner) continue;
    poly = {c - ax - az, c + ax - az, c + ax + az, c - ax + az};
    clipToSquare(poly, inner, scratch);
    const glm::vec4& colour = i.kind == MapIcon::Kind::Street ? kStreet : kBuilding;
    // A fan from corner 0 fills the shape because clipping keeps it convex; fewer than three
    // corners draw nothing.
    for (std::size_t v = 2; v < poly.size(); ++v)
      painter.triangle(centre + poly[0], centre + poly[v - 1], centre + poly[v], colour);
  }

  const float dot = std::max(3.0f, half * 0.055f);
  // North, on the edge where it lies: under the icons, so a goal out that way stays seen.
  glm::vec2 n = axis({0.0f, 1.0f});
  n = glm::normalize(n) * inner;
  // Dividing by the larger component puts the letter on a square rather than a circle, two dots in
  // from the edge: a diagonal north lands near the corner.
  const float m = std::max(std::abs(n.x), std::abs(n.y));
  n *= (inner - dot * 2.0f) / m;
  const float px = dot * 3.2f;
  painter.text("N", px, {centre + n - glm::vec2(px), centre + n + glm::vec2(px)}, TextAlign::Center, {1, 1, 1, 0.9f});
  for (const MapIcon& i : icons_) {
    glm::vec2 p = toMap(i.at);
    if (i.kind == MapIcon::Kind::Enemy) {
      if (std::abs(p.x) <= inner && std::abs(p.y) <= inner) painter.circle(centre + p, dot, kEnemy);
    } else if (i.kind == MapIcon::Kind::Goal) {
      // Farther than the map reaches: on its edge, in its direction.
      const float out = std::max(std::abs(p.x), std::abs(p.y));
      // Both components shrink by one factor, so the direction is kept. With inner 94 and dot 5.5,
      // (177, 50) has out = 177 and becomes (88.5, 25).
      if (out > inner - dot) p *= (inner - dot) / out;
      const glm::vec2 g = centre + p;
      painter.quad(g + glm::vec2(0, dot * 1.6f), g + glm::vec2(dot * 1.6f, 0), g - glm::vec2(0, dot * 1.6f),
                   g - glm::vec2(dot * 1.6f, 0), kGoal);
    }
  }
  if (hero) {
    // The heading goes through the same turn as the map, so the arrowhead points up only when the
    // hero faces the map's up direction.
    const glm::vec2 f = glm::normalize(axis(hero->facing)), side(f.y, -f.x);
    const float s = dot * 2.2f;
    painter.triangle(centre + f * s, centre - f * (s * 0.6f) + side * (s * 0.7f), centre - f * (s * 0.6f) - side * (s * 0.7f),
                     kHero);
  }
}

}  // namespace sky
