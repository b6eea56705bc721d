/*
 * Marks which ground cells a walker's centre may not enter, then searches those cells for a way.
 * build wipes the grid, filters the scene's colliders and stamps each footprint with blockBox,
 * which also widens it by the walker's radius, so the queries can treat the walker as a point.
 * path moves both ends to free spots, tries the straight line, then runs an A* search and thins
 * its cells to corners. Anything outside the grid counts as blocked, so a grid must be cleared or
 * built before it is asked anything.
 */
#include "game/autoplay/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <queue>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/HullCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace sky {

namespace {

// The root counts as under itself, so the walker's own collider is left out too.
bool under(const SceneObject& o, const SceneObject* root) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p == root) return true;
  return false;
}

// The full size of a collider that fills (a box) or stays inside (a hull of a unit shape) a box
// turned with its object; none for the round ones.
std::optional<glm::vec3> boxSize(Collider& c) {
  if (auto* box = dynamic_cast<BoxCollider*>(&c)) return box->worldSize();
  if (dynamic_cast<HullCollider*>(&c)) return c.worldScale();
  return std::nullopt;
}

// The collider's world height range, roughly (its bounding box's).
void heightRange(Collider& c, float& bottom, float& top) {
  const glm::vec3 centre = c.worldCentre();
  float half = 0.0f;
  if (const std::optional<glm::vec3> size = boxSize(c)) {
    const glm::vec3 h = *size * 0.5f;
    const glm::mat3 r = glm::mat3_cast(c.object().transform().rotation());
    // Adds up how far each turned half side reaches along world Y. Half sides (1, 2, 1) rolled a
    // quarter turn about Z give 1, since the long side then lies flat.
    half = std::abs(r[0].y) * h.x + std::abs(r[1].y) * h.y + std::abs(r[2].y) * h.z;
  } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
    const glm::vec3 s = c.worldScale();
    half = sphere->radius * std::max({s.x, s.y, s.z});
  } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) {
    const glm::vec3 s = c.worldScale();
    // A capsule shorter than its own width is as high as its round ends, so the radius wins there.
    half = std::max(capsule->height * s.y * 0.5f, capsule->radius * std::max(s.x, s.z));
  }
  bottom = centre.y - half, top = centre.y + half;
}

}  // namespace

// The origin snaps down to a whole number of cells and the size rounds up, so the area asked for
// is covered: with 1 m cells, x from -3.4 to 2.5 starts at -4 and takes 7 cells. An empty area
// still gets one cell.
void NavGrid::clear(glm::vec2 lo, glm::vec2 hi) {
  const float c = settings_.cell;
  origin_ = glm::floor(lo / c) * c;
  width_ = std::max(1, static_cast<int>(std::ceil((hi.x - origin_.x) / c)));
  depth_ = std::max(1, static_cast<int>(std::ceil((hi.y - origin_.y) / c)));
  solid_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(depth_), 0);
}

// Starts from an empty grid, so cells marked earlier with blockBox are lost and must be marked
// again.
void NavGrid::build(Scene& scene, glm::vec2 lo, glm::vec2 hi, const SceneObject* walker) {
  clear(lo, hi);
  for (Component* component : scene.componentsInOrder()) {
    auto* c = dynamic_cast<Collider*>(component);
    if (!c || c->isTrigger || !c->isActiveAndEnabled() || dynamic_cast<CharacterCapsule*>(c)) continue;
    if (walker && under(c->object(), walker)) continue;
    // A kinematic body blocks where it stands at this moment; only a later build notices that it
    // has moved.
    if (const RigidBody* body = c->attachedBody(); body && !body->isKinematic) continue;
    float bottom = 0.0f, top = 0.0f;
    heightRange(*c, bottom, top);
    // Heights are world heights, with the ground taken at 0. By default a kerb from 0 to 0.3 and a
    // beam with its underside at 2.5 are left out, while a crate from 0 to 1 blocks.
    if (top <= settings_.stepHeight || bottom >= settings_.headHeight) continue;
    const glm::vec3 centre = c->worldCentre();
    const glm::vec2 at(centre.x, centre.z);
    if (const std::optional<glm::vec3> box = boxSize(*c)) {
      const glm::vec3 size = *box * 0.5f;
      const glm::vec3 forward = c->object().transform().rotation() * glm::vec3(0, 0, 1);
      // The yaw comes from where the object's forward points on the ground: turned to face +X,
      // forward is (1, 0, 0) and the angle is a quarter turn.
      blockBox(at, {size.x, size.z}, std::atan2(forward.x, forward.z));
    } else {
      const glm::vec3 s = c->worldScale();
      float r = 0.5f;
      if (auto* sphere = dynamic_cast<SphereCollider*>(c)) r = sphere->radius * std::max({s.x, s.y, s.z});
      if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) r = capsule->radius * std::max(s.x, s.z);
      // Round colliders block the square around their circle, and a collider of an unlisted kind
      // gets a half side of 0.5 m.
      blockBox(at, {r, r}, 0.0f);
    }
  }
}

void NavGrid::blockBox(glm::vec2 centre, glm::vec2 halfSize, float yawRadians) {
  const glm::vec2 half = halfSize + glm::vec2(settings_.walkerRadius);
  // The box's own axes on the ground: +X right, +Z forward, turned by the yaw about +Y.
  const glm::vec2 ax(std::cos(yawRadians), -std::sin(yawRadians));
  const glm::vec2 az(std::sin(yawRadians), std::cos(yawRadians));
  // Half the width of the upright rectangle round the turned box, which limits the cells to test.
  // A grown half size of (2, 1) turned a quarter turn reaches 1 in X and 2 in Z.
  const float reach = std::abs(ax.x) * half.x + std::abs(az.x) * half.y;
  const float reachZ = std::abs(ax.y) * half.x + std::abs(az.y) * half.y;
  int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  const float c = settings_.cell;
  x0 = static_cast<int>(std::floor((centre.x - reach - origin_.x) / c));
  x1 = static_cast<int>(std::floor((centre.x + reach - origin_.x) / c));
  z0 = static_cast<int>(std::floor((centre.y - reachZ - origin_.y) / c));
  z1 = static_cast<int>(std::floor((centre.y + reachZ - origin_.y) / c));
  for (int z = std::max(z0, 0); z <= std::min(z1, depth_ - 1); ++z)
    for (int x = std::max(x0, 0); x <= std::min(x1, width_ - 1); ++x) {
      const glm::vec2 d = centreOf(x, z) - centre;
      // A cell is solid when its centre is in the grown box. By default even a wall of no
      // thickness is 1.2 m wide by now, more than a cell, so it cannot slip between two rows of
      // centres.
      if (std::abs(glm::dot(d, ax)) <= half.x && std::abs(glm::dot(d, az)) <= half.y) solid_[index(x, z)] = 1;
    }
}

// x and z are filled in even when the answer is false, which nearestFree relies on. floor keeps a
// point just before the origin in cell -1 instead of cell 0.
bool NavGrid::cellOf(glm::vec2 p, int& x, int& z) const {
  x = static_cast<int>(std::floor((p.x - origin_.x) / settings_.cell));
  z = static_cast<int>(std::floor((p.y - origin_.y) / settings_.cell));
  return x >= 0 && z >= 0 && x < width_ && z < depth_;
}

glm::vec2 NavGrid::centreOf(int x, int z) const {
  return origin_ + (glm::vec2(static_cast<float>(x), static_cast<float>(z)) + 0.5f) * settings_.cell;
}

bool NavGrid::freeCell(int x, int z) const {
  return x >= 0 && z >= 0 && x < width_ && z < depth_ && solid_[index(x, z)] == 0;
}

bool NavGrid::inside(glm::vec2 p) const {
  int x = 0, z = 0;
  return cellOf(p, x, z);
}

bool NavGrid::blocked(glm::vec2 p) const {
  int x = 0, z = 0;
  return !cellOf(p, x, z) || solid_[index(x, z)] != 0;
}

int NavGrid::blockedCells() const { return static_cast<int>(std::count(solid_.begin(), solid_.end(), 1)); }

bool NavGrid::clearLine(glm::vec2 a, glm::vec2 b) const {
  const float length = glm::length(b - a);
  // Samples at most a quarter of a cell apart, both ends included: 3 m over 1 m cells takes 12
  // steps and 13 samples. Two equal points still take one step, which avoids a division by zero.
  const int steps = std::max(1, static_cast<int>(std::ceil(length / (settings_.cell * 0.25f))));
  for (int i = 0; i <= steps; ++i)
    if (blocked(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)))) return false;
  return true;
}

// Searches square rings of cells outward from p and gives a cell's centre, unless p itself is
// free.
bool NavGrid::nearestFree(glm::vec2 p, float maxDistance, glm::vec2& out) const {
  if (!blocked(p)) {
    out = p;
    return true;
  }
  int cx = 0, cz = 0;
  cellOf(p, cx, cz);
  const int rings = static_cast<int>(std::ceil(maxDistance / settings_.cell));
  float best = maxDistance * maxDistance;
  bool found = false;
  for (int r = 1; r <= rings; ++r) {
    for (int z = cz - r; z <= cz + r; ++z)
      for (int x = cx - r; x <= cx + r; ++x) {
        // Skips the inside of the square, which smaller rings have covered, and cells that are
        // solid or off the grid.
        if (std::max(std::abs(x - cx), std::abs(z - cz)) != r || !freeCell(x, z)) continue;
        const glm::vec2 c = centreOf(x, z);
        const float d = glm::dot(c - p, c - p);
        if (d <= best) best = d, out = c, found = true;
      }
    if (found) return true;  // the ring after can hold nothing nearer than this ring's best by more than a cell
  }
  return false;
}

std::vector<glm::vec2> NavGrid::path(glm::vec2 from, glm::vec2 to) const {
  glm::vec2 start{}, goal{};
  // The goal may be moved further than the start, up to 12 m against 4 m, so a target inside a
  // solid still gets a way to its edge.
  if (!nearestFree(from, 4.0f, start) || !nearestFree(to, 12.0f, goal)) return {};
  // Two points in one free cell also end here, so the search below has different start and goal
  // cells.
  if (clearLine(start, goal)) return {goal};
  int sx = 0, sz = 0, gx = 0, gz = 0;
  cellOf(start, sx, sz);
  cellOf(goal, gx, gz);
  const std::size_t cells = solid_.size();
  std::vector<float> cost(cells, INFINITY);
  std::vector<int> came(cells, -1);
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  // The cost of an open grid with diagonal steps: 3 cells across and 1 down is one diagonal and
  // two straight steps, about 3.414. It never exceeds the real cost, so the goal is reached at its
  // lowest cost when it is first taken off the queue.
  const auto estimate = [&](int x, int z) {
    const float dx = static_cast<float>(std::abs(x - gx)), dz = static_cast<float>(std::abs(z - gz));
    return std::max(dx, dz) + 0.41421356f * std::min(dx, dz);
  };
  const int startIndex = index(sx, sz), goalIndex = index(gx, gz);
  cost[static_cast<std::size_t>(startIndex)] = 0.0f;
  open.push({estimate(sx, sz), startIndex});
  while (!open.empty()) {
    const auto [f, at] = open.top();
    open.pop();
    if (at == goalIndex) break;
    const int x = at % width_, z = at / width_;
    const float here = cost[static_cast<std::size_t>(at)];
    // The queue cannot lower an entry, so a cheaper way pushes a second one. Taking the estimate
    // off gives the cost the entry was pushed with; if that is above the present cost, a better
    // entry has done the work. The small margin absorbs rounding.
    if (f - estimate(x, z) > here + 1e-4f) continue;  // a stale entry
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dz == 0) || !freeCell(x + dx, z + dz)) continue;
        // No cutting a corner of a solid.
        if (dx != 0 && dz != 0 && (!freeCell(x + dx, z) || !freeCell(x, z + dz))) continue;
        const int next = index(x + dx, z + dz);
        const float step = (dx != 0 && dz != 0) ? 1.41421356f : 1.0f;
        if (here + step >= cost[static_cast<std::size_t>(next)]) continue;
        cost[static_cast<std::size_t>(next)] = here + step;
        came[static_cast<std::size_t>(next)] = at;
        open.push({here + step + estimate(x + dx, z + dz), next});
      }
  }
  // The goal cell was never entered, so solids or the grid's edge shut it off.
  if (came[static_cast<std::size_t>(goalIndex)] < 0) return {};
  std::vector<glm::vec2> cellsOnWay;
  for (int at = goalIndex; at != startIndex; at = came[static_cast<std::size_t>(at)])
    cellsOnWay.push_back(centreOf(at % width_, at / width_));
  std::reverse(cellsOnWay.begin(), cellsOnWay.end());
  // The walk ends at the exact goal point, not the centre of its cell. The list cannot be empty,
  // as the goal cell differs from the start cell.
  cellsOnWay.back() = goal;
  // Straight runs: from each corner, on along the way while it is still in plain sight.
  std::vector<glm::vec2> corners;
  glm::vec2 at = start;
  std::size_t i = 0;
  while (i < cellsOnWay.size()) {
    // The next cell is accepted even when clearLine refuses it, so each round uses up at least one
    // cell and the loop ends. If cells 0 to 3 are in sight and 4 is not, 3 becomes a corner and
    // the next round starts at 4.
    std::size_t far = i;
    for (std::size_t j = i + 1; j < cellsOnWay.size() && clearLine(at, cellsOnWay[j]); ++j) far = j;
    at = cellsOnWay[far];
    corners.push_back(at);
    i = far + 1;
  }
  return corners;
}

}  // namespace sky
