#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Fnv1a.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Effect.h"
#include "engine/render/Figure.h"
#include "engine/render/Frustum.h"
#include "engine/render/ShadowBox.h"
#include "engine/render/View.h"
#include "engine/scene/EnabledList.h"
#include "engine/scene/Look.h"
#include "engine/scene/SurfacePattern.h"

namespace sky {

namespace {

float patternCode(const std::string& pattern) { return static_cast<float>(surfacePatternNamed(pattern)); }

// A number 0..1 fixed by where an object stands, so buildings of one pattern differ (which
// windows are lit, where the vents sit) and keep their looks from frame to frame.
float placeSeed(const glm::mat4& world) {
  const float s = std::sin(world[3].x * 12.9898f + world[3].z * 78.233f + world[3].y * 37.719f) * 43758.5453f;
  return s - std::floor(s);
}

Instance lookInstance(const Look& look, const glm::mat4& world) {
  return {world, look.colour, {patternCode(look.pattern), look.glow, placeSeed(world), 0.0f}};
}

// Where a blob shadow lies under a point: on the first solid surface below, else on y = 0.
float groundBelow(Runtime& rt, const glm::vec3& p, const SceneObject& self) {
  if (PhysicsSystem* physics = rt.physics()) {
    if (auto hit = physics->raycast(p + glm::vec3(0, 0.5f, 0), {0, -1, 0}, 200.0f, &self)) return hit->point.y;
  }
  return 0.0f;
}

// The animator that poses a figure: on its object, or on the nearest parent that has one (a
// body part under the hero).
Animator* animatorOf(const SceneObject& o) {
  for (const SceneObject* at = &o; at != nullptr; at = at->parent())
    if (auto* a = at->getComponent<Animator>()) return a;
  return nullptr;
}

void addBlob(DrawList& out, const glm::vec3& at, float groundY, float diameter) {
  const float height = std::max(0.0f, at.y - groundY);
  const float fade = std::clamp(1.0f - height / 25.0f, 0.0f, 1.0f);
  if (fade <= 0.0f) return;
  glm::mat4 m = glm::translate(glm::mat4(1.0f), {at.x, groundY + 0.04f, at.z});
  m = glm::scale(m, glm::vec3(diameter * (1.0f + height * 0.03f), 1.0f, diameter * (1.0f + height * 0.03f)));
  out.blobs.push_back({m, {0.0f, 0.0f, 0.0f, 0.45f * fade}, {static_cast<float>(SurfacePattern::Blob), 0.0f, 0.0f, 0.0f}});
}

EnabledList<Component>& drawers() {
  static EnabledList<Component> list;
  return list;
}

}  // namespace

void DrawsInScene::enlist(Component& drawer) { drawers().add(&drawer); }
void DrawsInScene::leave(Component& drawer) { drawers().remove(&drawer); }

void DrawList::clear() {
  for (auto& v : opaque) v.clear();
  for (auto& v : translucent) v.clear();
  for (auto& v : casters) v.clear();
  blobs.clear();
  particles.clear();
  smoke.clear();
  beams.clear();
  figures.clear();
}

std::size_t DrawList::instanceCount() const {
  std::size_t n = blobs.size();
  for (const auto& v : opaque) n += v.size();
  for (const auto& v : translucent) n += v.size();
  for (const auto& v : casters) n += v.size();
  return n;
}

void addLook(DrawList& out, Primitive p, const Look& look, const glm::mat4& world) {
  (look.colour.a >= 1.0f ? out.opaque : out.translucent)[static_cast<std::size_t>(p)].push_back(lookInstance(look, world));
}

void gatherScene(Scene& scene, double time, DrawList& out, const View* view, const ShadowBox* shadow) {
  out.clear();
  // Figures are posed after the walk, once it is known who carries someone (a carried figure
  // shares its carrier's animator).
  struct FigureAt {
    const Look* look;
    glm::mat4 world;
    Animator* animator;
  };
  std::vector<FigureAt> figures;
  std::vector<const Animator*> carriers;
  out.time = time;
  Runtime& rt = scene.runtime();
  const std::optional<Frustum> frustum =
      view != nullptr ? std::optional<Frustum>(Frustum(view->projection * view->view)) : std::nullopt;
  const std::optional<Frustum> shadowReach = shadow != nullptr ? std::optional<Frustum>(shadow->reach()) : std::nullopt;
  const auto needsBlob = [shadow](const glm::vec3& at) { return shadow == nullptr || !shadow->covers(at); };
  if (view != nullptr) {
    for (Component* c : drawers().items())
      if (&c->scene() == &scene && c->isActiveAndEnabled()) dynamic_cast<const DrawsInScene&>(*c).addToScene(time, *view, out);
  }
  for (Effect* effect : Effect::allEnabled())
    if (&effect->scene() == &scene && effect->isActiveAndEnabled()) effect->emit(time, out);
  out.placed.forEach(scene, [&](const PlacedLook& placed) {
    // What lies off screen costs this test and nothing else (and its blob goes with it).
    const bool inView = !frustum || frustum->mayShow(placed.centre, placed.radius);
    const bool casts = !inView && shadowReach && shadowReach->mayShow(placed.centre, placed.radius);
    if (!inView && !casts) return;
    const Look& look = *placed.look;
    SceneObject& o = look.object();
    const glm::mat4& world = placed.world;
    if (placed.figure) {
      if (!inView) return;
      figures.push_back({&look, world, animatorOf(o)});
      if (look.pose == "carried" && figures.back().animator != nullptr) carriers.push_back(figures.back().animator);
      const glm::vec3 feet(world * glm::vec4(0.0f, kSoleY, 0.0f, 1.0f));
      if (needsBlob(feet)) addBlob(out, feet, groundBelow(rt, feet, o), 0.9f * glm::length(glm::vec3(world[0])));
      return;
    }
    const Primitive p = placed.primitive;
    if (p == Primitive::Count) return;
    if (!inView) {
      if (look.colour.a >= 1.0f) out.casters[static_cast<std::size_t>(p)].push_back(lookInstance(look, world));
      return;
    }
    addLook(out, p, look, world);
    // Small round things (balls, barrels, people drawn as capsules) get a blob under them;
    // buildings and streets stand on the ground already.
    if (p == Primitive::Sphere || p == Primitive::Capsule || p == Primitive::Cylinder) {
      const glm::vec3 size(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                           glm::length(glm::vec3(world[2])));
      const float across = std::max(size.x, size.z);
      const glm::vec3 centre(world[3]);
      if (across < 4.0f && needsBlob(centre)) {
        addBlob(out, centre, groundBelow(rt, centre, o), across * 1.2f);
      }
    }
  });
  for (const FigureAt& f : figures) {
    const Look& look = *f.look;
    const FigureBuild build = figureBuildNamed(look.build);
    const bool carrying = f.animator != nullptr && look.pose == "auto" &&
                          std::find(carriers.begin(), carriers.end(), f.animator) != carriers.end();
    Fnv1a seed;
    seed.text(look.object().name());
    addFigure(f.world, {build == FigureBuild::Count ? FigureBuild::Person : build, look.suit, look.pose, look.colour, seed.value()},
              f.animator, carrying, time, out);
  }
}

}  // namespace sky
