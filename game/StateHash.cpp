/*
 * Turns a scene, or the stored settings, into one 64-bit number by feeding its parts to a running
 * Fnv1a in a fixed order. addObject walks one object while the overloads of add break each field
 * value down; sceneHash and objectHashes share them, so both count an object alike. Adding,
 * dropping or reordering a single call changes the results, and hashes kept from before no longer
 * match.
 */
#include "game/StateHash.h"

#include <cstdio>
#include <type_traits>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Fnv1a.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/RunRecording.h"

namespace sky {

namespace {

void add(Fnv1a& h, bool v) { h.word(v ? 1 : 0); }
void add(Fnv1a& h, std::int32_t v) { h.word(static_cast<std::uint32_t>(v)); }
void add(Fnv1a& h, float v) { h.number(v); }
void add(Fnv1a& h, const std::string& v) { h.text(v); }
void add(Fnv1a& h, const glm::vec2& v) {
  for (int i = 0; i < 2; ++i) h.number(v[i]);
}
void add(Fnv1a& h, const glm::vec3& v) {
  for (int i = 0; i < 3; ++i) h.number(v[i]);
}
void add(Fnv1a& h, const glm::vec4& v) {
  for (int i = 0; i < 4; ++i) h.number(v[i]);
}
void add(Fnv1a& h, const glm::quat& q) {
  for (int i = 0; i < 4; ++i) h.number(q[i]);
}
void add(Fnv1a& h, const ObjectRef& r) { h.text(r ? r->name() : std::string("(none)")); }
// Only the object's own name goes in, not its path, so same-named objects with the same component
// type hash alike.
void add(Fnv1a& h, const Ref<Component>& r) {
  h.text(r ? r->object().name() + "/" + r->type().name() : std::string("(none)"));
}
void add(Fnv1a& h, const TemplateRef& t) { h.text(t ? t->name() : std::string("(none)")); }
void add(Fnv1a& h, const HandlerBinding& b) {
  h.text(b.path);
  h.text(b.component);
  h.text(b.handler);
}
template <class T>
void add(Fnv1a& h, const std::vector<T>& list) {
  // The length goes in first, so neighbouring lists cannot run together: [1,2],[3] gives 2 1 2 1
  // 3, while [1],[2,3] gives 1 1 2 2 3.
  h.word(list.size());
  for (const auto& item : list) add(h, item);
}

void addObject(Fnv1a& h, const SceneObject& o, bool children = true) {
  h.text(o.name());
  h.text(o.tag());
  add(h, o.activeSelf());
  const Transform& t = o.transform();
  add(h, t.localPosition());
  add(h, t.localRotation());
  add(h, t.localScale());
  h.word(o.components().size());
  for (const auto& c : o.components()) {
    const ComponentType& type = c->type();
    h.text(type.name());
    add(h, c->enabled());
    for (const FieldDesc& f : type.fields()) {
      if (!f.get) continue;
      h.text(f.name);
      const FieldValue value = f.get(*c);
      // The variant's index keeps kinds apart: without it, true and the integer 1 would both go in
      // as the word 1.
      h.word(value.index());
      std::visit([&h](const auto& v) { add(h, v); }, value);
    }
  }
  if (!children) return;
  h.word(o.children().size());
  for (const auto& child : o.children()) addObject(h, *child);
}

void listObject(std::vector<std::string>& lines, const SceneObject& o) {
  Fnv1a h;
  addObject(h, o, false);
  const glm::vec3 p = o.transform().position();
  char text[96];
  // The hash covers the local transform, so a child moved only by its parent shows in the position
  // alone. Nine digits tell any two floats apart.
  std::snprintf(text, sizeof text, " %s at %.9g %.9g %.9g", hashText(h.value()).c_str(), p.x, p.y, p.z);
  lines.push_back(o.path() + text);
  for (const auto& child : o.children()) listObject(lines, *child);
}

}  // namespace

std::uint64_t sceneHash(const Scene& scene) {
  Fnv1a h;
  h.text(scene.name());
  h.word(scene.roots().size());
  for (const auto& root : scene.roots()) addObject(h, *root);
  return h.value();
}

std::vector<std::string> objectHashes(const Scene& scene) {
  std::vector<std::string> lines;
  for (const auto& root : scene.roots()) listObject(lines, *root);
  return lines;
}

std::uint64_t storeHash(const std::map<std::string, std::int32_t, std::less<>>& values) {
  Fnv1a h;
  h.word(values.size());
  // The map iterates in key order, so the order in which settings were stored does not matter.
  for (const auto& [key, value] : values) {
    h.text(key);
    add(h, value);
  }
  return h.value();
}

}  // namespace sky
