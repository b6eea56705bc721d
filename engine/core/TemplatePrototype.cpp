/*
 * Turns a live object tree into flat arrays and builds new trees from them. Capture numbers every
 * object and component in one depth-first walk, then stores each field's value, noting for
 * references the number of the target inside the tree. Instantiate replays the arrays in the same
 * order, so a number taken at capture indexes the matching new object or component. Fields that
 * refer into the tree are set in a second pass, when all their possible targets exist.
 */
#include "engine/core/TemplatePrototype.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace sky {

namespace {

// The kinds listed here must match the value types handled in placesOf and remapped; a reference
// kind left out would be copied as it is and keep pointing into the captured tree.
bool isReference(FieldKind k) {
  switch (k) {
    case FieldKind::Object:
    case FieldKind::ObjectList:
    case FieldKind::Component:
    case FieldKind::ComponentList:
    case FieldKind::BindingList: return true;
    default: return false;
  }
}

// Objects and components are numbered separately, each from 0. A null pointer is never a key, so
// it gets -1 just like a target outside the tree.
struct Places {
  std::unordered_map<const SceneObject*, std::int32_t> objects;
  std::unordered_map<const Component*, std::int32_t> components;

  std::int32_t of(const SceneObject* o) const {
    const auto it = objects.find(o);
    return it == objects.end() ? -1 : it->second;
  }
  std::int32_t of(const Component* c) const {
    const auto it = components.find(c);
    return it == components.end() ? -1 : it->second;
  }
};

// Parent before children, which instantiate relies on to find each parent already made.
void listObjects(const SceneObject& o, std::vector<const SceneObject*>& out) {
  out.push_back(&o);
  for (const auto& c : o.children()) listObjects(*c, out);
}

// A field value holds one alternative, so at most one branch applies. A list of the object at
// place 2, an outside object and a null gives {2, -1, -1}.
std::vector<std::int32_t> placesOf(const FieldValue& v, const Places& places) {
  std::vector<std::int32_t> out;
  if (const auto* o = std::get_if<ObjectRef>(&v)) out.push_back(places.of(o->get()));
  if (const auto* os = std::get_if<std::vector<ObjectRef>>(&v))
    for (const auto& r : *os) out.push_back(places.of(r.get()));
  if (const auto* c = std::get_if<Ref<Component>>(&v)) out.push_back(places.of(c->get()));
  if (const auto* cs = std::get_if<std::vector<Ref<Component>>>(&v))
    for (const auto& r : *cs) out.push_back(places.of(r.get()));
  if (const auto* bs = std::get_if<std::vector<HandlerBinding>>(&v))
    for (const auto& b : *bs) out.push_back(places.of(b.target.get()));
  return out;
}

}  // namespace

std::shared_ptr<const TemplatePrototype> TemplatePrototype::capture(const SceneObject& root) {
  auto proto = std::shared_ptr<TemplatePrototype>(new TemplatePrototype());
  std::vector<const SceneObject*> objects;
  listObjects(root, objects);
  Places places;
  // All places are assigned before any field is read, since a reference may lead to an object
  // later in the walk.
  for (const SceneObject* o : objects) {
    places.objects.emplace(o, static_cast<std::int32_t>(places.objects.size()));
    for (const auto& c : o->components()) places.components.emplace(c.get(), static_cast<std::int32_t>(places.components.size()));
  }
  proto->objects_.reserve(objects.size());
  proto->components_.reserve(places.components.size());
  for (const SceneObject* o : objects) {
    const Transform& t = o->transform();
    // The root gets -1 even if it has a parent in its scene. The component range starts at the
    // current count: with two components on the root and one on its first child, the child gets
    // first 2, count 1.
    proto->objects_.push_back({o->name(), o->tag(), o->activeSelf(), o == &root ? -1 : places.of(o->parent()),
                               t.localPosition(), t.localRotation(), t.localScale(),
                               static_cast<std::uint32_t>(proto->components_.size()),
                               static_cast<std::uint32_t>(o->components().size())});
    for (const auto& c : o->components()) {
      // The type, and below it each field description, is kept by pointer and so must outlive the
      // prototype.
      ComponentData data{&c->type(), c->enabled(), {}};
      bool refers = false;
      for (const FieldDesc& f : c->type().fields()) {
        Field field{&f, f.get(*c), {}, false};
        if (isReference(f.kind)) {
          field.places = placesOf(field.value, places);
          field.remap = std::any_of(field.places.begin(), field.places.end(), [](std::int32_t p) { return p >= 0; });
          refers = refers || field.remap;
        }
        data.fields.push_back(std::move(field));
      }
      // Taken before the push, so the size is this component's own place.
      if (refers) proto->withReferences_.push_back(static_cast<std::uint32_t>(proto->components_.size()));
      proto->components_.push_back(std::move(data));
    }
  }
  return proto;
}

FieldValue TemplatePrototype::remapped(const Field& f, const std::vector<SceneObject*>& objects,
                                       const std::vector<Component*>& components) const {
  // One counter runs through all references of the field, so they must be visited in the order
  // placesOf listed them.
  std::size_t i = 0;
  auto object = [&](const ObjectRef& r) {
    const std::int32_t p = f.places[i++];
    return p < 0 ? r : objects[static_cast<std::size_t>(p)]->ref();
  };
  auto component = [&](const Ref<Component>& r) {
    const std::int32_t p = f.places[i++];
    return p < 0 ? r : components[static_cast<std::size_t>(p)]->ref();
  };
  // Works on a copy, leaving the prototype unchanged for the next instance. With places {2, -1},
  // the first reference becomes the new object 2 and the second stays as captured.
  FieldValue v = f.value;
  if (auto* o = std::get_if<ObjectRef>(&v)) *o = object(*o);
  if (auto* os = std::get_if<std::vector<ObjectRef>>(&v))
    for (auto& r : *os) r = object(r);
  if (auto* c = std::get_if<Ref<Component>>(&v)) *c = component(*c);
  if (auto* cs = std::get_if<std::vector<Ref<Component>>>(&v))
    for (auto& r : *cs) r = component(r);
  if (auto* bs = std::get_if<std::vector<HandlerBinding>>(&v))
    for (auto& b : *bs) b.target = component(b.target);
  return v;
}

std::unique_ptr<SceneObject> TemplatePrototype::instantiate(Scene& scene) const {
  std::vector<SceneObject*> objects;
  std::vector<Component*> components;
  objects.reserve(objects_.size());
  components.reserve(components_.size());
  std::unique_ptr<SceneObject> root;
  for (const ObjectData& d : objects_) {
    // Only the root is owned here; the pointers in objects and components are plain views into its
    // tree.
    SceneObject& o = d.parent < 0 ? *(root = scene.createDetached(d.name))
                                  : objects[static_cast<std::size_t>(d.parent)]->createChild(d.name);
    objects.push_back(&o);
    if (d.tag != o.tag()) o.setTag(d.tag);
    if (!d.active) o.setActive(false);
    Transform& t = o.transform();
    // Each transform setter bumps the version and notifies the object, so values a new object
    // already has are skipped.
    if (d.position != t.localPosition()) t.setLocalPosition(d.position);
    if (d.rotation != t.localRotation()) t.setLocalRotation(d.rotation);
    if (d.scale != t.localScale()) t.setLocalScale(d.scale);
    for (std::uint32_t i = 0; i < d.componentCount; ++i) {
      const ComponentData& cd = components_[d.firstComponent + i];
      Component& c = o.addComponent(*cd.type);
      components.push_back(&c);
      if (!cd.enabled) c.setEnabled(false);
      // Fields that need remapping are left out here, so a component receives them after all its
      // other fields, whatever their declared order.
      for (const Field& f : cd.fields)
        if (!f.remap) f.desc->set(c, f.value);
    }
  }
  // References once every object and component of the copy exists.
  for (std::uint32_t ci : withReferences_) {
    // The index fits both arrays because components were added in capture order.
    for (const Field& f : components_[ci].fields)
      if (f.remap) f.desc->set(*components[ci], remapped(f, objects, components));
  }
  return root;
}

}  // namespace sky
