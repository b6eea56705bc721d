#include "engine/scene/TreeBuilder.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/PathHint.h"
#include "engine/scene/SceneLoader.h"

namespace sky {

namespace {

using json = ContentJson;

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

std::string fieldNames(const ComponentType& type) {
  std::vector<std::string> names;
  for (const auto& f : type.fields()) names.push_back(f.name);
  return joined(names);
}

std::string handlerNames(const ComponentType& type) {
  std::vector<std::string> names;
  for (const auto& h : type.handlers()) names.push_back(h.name);
  return joined(names);
}

// "/Gameplay/L2" for a child of that object, "the scene root" for a root.
std::string placeOf(const SceneObject* parent) { return parent ? parent->path() : std::string("the scene root"); }

}  // namespace

std::string TreeBuilder::tooMuchToBuild() {
  return "one load builds more than " + std::to_string(kMaxBuiltPerLoad) + " objects and components";
}

void TreeBuilder::fault(const Path& file, std::string pointer, std::string message) {
  if (faultsFull()) return;
  if (faults_.size() + 1 == kMaxFaults) {
    faults_.push_back({file.string(), std::move(pointer), "and more faults, not listed: fix these first"});
    return;
  }
  ContentFault f{file.string(), std::move(pointer), std::move(message)};
  for (const auto& known : faults_)
    if (known.file == f.file && known.pointer == f.pointer && known.message == f.message) return;
  faults_.push_back(std::move(f));
}

void TreeBuilder::checkKeys(const json& o, std::initializer_list<std::string_view> known, const Path& file,
                            const Place& at, const json** found) {
  if (found) std::fill_n(found, known.size(), nullptr);
  for (auto it = o.begin(); it != o.end(); ++it) {
    const auto k = std::find(known.begin(), known.end(), it.key());
    if (k != known.end()) {
      if (found) found[k - known.begin()] = &it.value();  // a file holds each key once (JsonFile)
      continue;
    }
    std::vector<std::string> names(known.begin(), known.end());
    fault(file, at / it.key(), "unknown key \"" + it.key() + "\" (known here: " + joined(names) + ")");
  }
}

// --- reading -------------------------------------------------------------------------------

void TreeBuilder::readObjects(const json& doc, const Path& file, SceneObject* parent) {
  const Path normal = file.lexically_normal();
  filesRead_.insert(normal);
  if (!doc.is_object()) {
    fault(file, Place(), "wants {\"objects\": [...]}, got " + FieldReader::describe(doc));
    return;
  }
  checkKeys(doc, {"objects"}, file, Place());
  const auto list = doc.find("objects");
  if (list == doc.end()) {
    fault(file, Place(), "has no \"objects\" list");
    return;
  }
  including_.push_back(normal);
  readList(*list, keepFile(file), keepPlace(Place() / "objects"), parent);
  including_.pop_back();
}

void TreeBuilder::readTemplate(const json& doc, const Path& file) {
  filesRead_.insert(file.lexically_normal());
  if (!doc.is_object()) {
    fault(file, Place(), "wants {\"object\": {...}}, got " + FieldReader::describe(doc));
    return;
  }
  checkKeys(doc, {"object"}, file, Place());
  const auto root = doc.find("object");
  if (root == doc.end()) {
    fault(file, Place(), "has no \"object\"");
    return;
  }
  including_.push_back(file.lexically_normal());
  readObject(*root, keepFile(file), keepPlace(Place() / "object"), nullptr);
  including_.pop_back();
}

// `file` and `at` are kept for the whole load: each object's place extends them.
void TreeBuilder::readList(const json& list, const Path& file, const Place& at, SceneObject* parent) {
  if (!list.is_array()) {
    fault(file, at, "wants a list of objects, got " + FieldReader::describe(list));
    return;
  }
  // Room for every entry's name at once rather than rehashing as they come.
  auto& siblings = namesUnder_[parent];
  siblings.reserve(siblings.size() + list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& entry = list[i];
    if (entry.is_object() && entry.contains("include"))
      readInclude(entry, file, at / i, parent);
    else
      readObject(entry, file, keepPlace(at / i), parent);
  }
}

void TreeBuilder::readInclude(const json& entry, const Path& file, const Place& at, SceneObject* parent) {
  checkKeys(entry, {"include"}, file, at);
  const json& name = entry["include"];
  const Place where = at / "include";
  if (!name.is_string() || name.get<std::string>().empty()) {
    fault(file, where, "wants the path of a file, relative to this one, got " + FieldReader::describe(name));
    return;
  }
  const Path relative = name.get<std::string>();
  if (relative.is_absolute()) {
    fault(file, where, "wants a path relative to this file, got \"" + relative.string() + "\"");
    return;
  }
  const Path target = (file.parent_path() / relative).lexically_normal();
  const auto chain = [&] {
    std::string text;
    for (const auto& f : including_) text += f.filename().string() + " -> ";
    return text + target.filename().string();
  };
  if (std::find(including_.begin(), including_.end(), target) != including_.end()) {
    fault(file, where, "includes itself: " + chain());
    return;
  }
  // Names alone cannot catch every loop (a folder linked into itself gives each step a new
  // name), and a part included by many parts, each included by many, multiplies: both limits
  // keep a load's time and memory bounded.
  if (including_.size() >= kMaxIncludeChain) {
    fault(file, where,
          "includes more than " + std::to_string(kMaxIncludeChain) + " files inside each other: " + chain());
    return;
  }
  if (partsRead_ >= kMaxPartsPerLoad) {
    fault(file, where, "one load reads more than " + std::to_string(kMaxPartsPerLoad) + " parts");
    return;
  }
  ++partsRead_;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(target, ec)) {
    fault(file, where, "no such file: " + target.string());
    return;
  }
  std::vector<ContentFault> readFaults;
  auto doc = JsonFile::read(target, readFaults);
  for (auto& f : readFaults) fault(f.file, std::move(f.pointer), std::move(f.message));
  if (doc) readObjects(*doc, target, parent);
}

// `file` and `at` are kept for the whole load (see readList).
void TreeBuilder::readObject(const json& o, const Path& file, const Place& at, SceneObject* parent) {
  if (!o.is_object()) {
    fault(file, at, "wants an object ({\"name\": ...}) or an include, got " + FieldReader::describe(o));
    return;
  }
  const json* given[6];
  checkKeys(o, {"name", "tag", "active", "transform", "components", "children"}, file, at, given);
  const auto [name, tag, active, t, comps, children] = given;
  if (!name || !name->is_string() || name->get_ref<const std::string&>().empty()) {
    fault(file, !name ? at : at / "name",
          "an object needs a \"name\" (a non-empty string)" +
              (!name ? std::string() : ", got " + FieldReader::describe(*name)));
    return;
  }
  const std::string& n = name->get_ref<const std::string&>();
  if (n.find('/') != std::string::npos) {
    fault(file, at / "name", "a name cannot hold '/' (paths use it): \"" + n + "\"");
    return;
  }
  // Paths must lead to one object: a second sibling of the same name is left out entirely.
  auto& siblings = namesUnder_[parent];
  if (const auto found = siblings.find(n); found != siblings.end()) {
    const Named& first = found->second;
    fault(file, at / "name",
          "another object under " + placeOf(parent) + " is already called \"" + n + "\" (" + first.file->string() +
              ": " + first.at->text() + "); sibling names must differ so paths are unique");
    return;
  }

  if (++built_ > kMaxBuiltPerLoad) {
    if (built_ == kMaxBuiltPerLoad + 1) fault(file, at, tooMuchToBuild());
    return;
  }
  auto tree = scene_.createDetached(n);
  SceneObject& object = *tree;
  siblings.emplace(object.name(), Named{&object, &file, &at});  // the key views the object's own name
  if (parent)
    parent->adopt(std::move(tree));
  else
    roots_.push_back(std::move(tree));

  if (tag) {
    if (tag->is_string() && !tag->get_ref<const std::string&>().empty())
      object.setTag(tag->get_ref<const std::string&>());
    else
      fault(file, at / "tag", "wants a non-empty string, got " + FieldReader::describe(*tag));
  }
  if (active) {
    if (active->is_boolean())
      object.setActive(active->get<bool>());
    else
      fault(file, at / "active", "wants true or false, got " + FieldReader::describe(*active));
  }
  if (t) readTransform(*t, object, file, at / "transform");
  if (comps) {
    const Place compsAt = at / "components";
    if (!comps->is_array()) {
      fault(file, compsAt, "wants a list of components, got " + FieldReader::describe(*comps));
    } else {
      for (std::size_t i = 0; i < comps->size(); ++i) readComponent((*comps)[i], object, file, compsAt / i);
    }
  }
  if (children) readList(*children, file, keepPlace(at / "children"), &object);
}

void TreeBuilder::readTransform(const json& t, SceneObject& object, const Path& file, const Place& at) {
  if (!t.is_object()) {
    fault(file, at, "wants {\"position\", \"rotation\", \"scale\"}, got " + FieldReader::describe(t));
    return;
  }
  checkKeys(t, {"position", "rotation", "scale"}, file, at);
  auto vec3 = [&](const char* key, auto apply) {
    const auto v = t.find(key);
    if (v == t.end()) return;
    auto r = FieldReader::read(FieldKind::Vec3, *v);
    if (auto* value = std::get_if<FieldValue>(&r))
      apply(std::get<glm::vec3>(*value));
    else
      fault(file, at / key, object.path() + ", transform " + key + " " + std::get<std::string>(r));
  };
  Transform& tf = object.transform();
  vec3("position", [&](const glm::vec3& p) { tf.setLocalPosition(p); });
  vec3("rotation", [&](const glm::vec3& degrees) { tf.setLocalRotation(eulerDegrees(degrees)); });
  vec3("scale", [&](const glm::vec3& s) { tf.setLocalScale(s); });
}

void TreeBuilder::readComponent(const json& c, SceneObject& object, const Path& file, const Place& at) {
  if (!c.is_object()) {
    fault(file, at, "wants a component ({\"type\": ...}), got " + FieldReader::describe(c));
    return;
  }
  const json* given[3];
  checkKeys(c, {"type", "enabled", "fields"}, file, at, given);
  const auto [typeName, enabled, fields] = given;
  if (!typeName || !typeName->is_string()) {
    fault(file, !typeName ? at : at / "type", object.path() + ": a component needs a \"type\" (a string)");
    return;
  }
  const ComponentType* type = ComponentRegistry::instance().find(typeName->get_ref<const std::string&>());
  if (!type) {
    fault(file, at / "type", object.path() + ": " + ComponentRegistry::instance().unknownType(typeName->get<std::string>()));
    return;
  }
  if (++built_ > kMaxBuiltPerLoad) {
    if (built_ == kMaxBuiltPerLoad + 1) fault(file, at, tooMuchToBuild());
    return;
  }
  Component& component = object.addComponent(*type);
  if (enabled) {
    if (enabled->is_boolean())
      component.setEnabled(enabled->get<bool>());
    else
      fault(file, at / "enabled", "wants true or false, got " + FieldReader::describe(*enabled));
  }
  if (!fields) return;
  if (!fields->is_object()) {
    fault(file, at / "fields", "wants {\"field\": value, ...}, got " + FieldReader::describe(*fields));
    return;
  }
  const Place fieldsAt = at / "fields";
  for (auto it = fields->begin(); it != fields->end(); ++it) {
    const Place fieldAt = fieldsAt / it.key();
    // Built only for a message or a reference: most fields need neither.
    const auto where = [&] { return object.path() + ", " + type->name() + "." + it.key(); };
    const FieldDesc* field = type->findField(it.key());
    if (!field) {
      fault(file, fieldAt, object.path() + ": " + type->name() + " has no field \"" + it.key() + "\" (its fields: " +
                               fieldNames(*type) + ")");
      continue;
    }
    if (FieldReader::isReference(field->kind)) {
      deferred_.push_back({&component, field, where(), it.value(), file, fieldAt.text()});
      continue;
    }
    auto r = FieldReader::value(*field, it.value());
    if (auto* value = std::get_if<FieldValue>(&r))
      field->set(component, *value);
    else
      fault(file, fieldAt, where() + " " + std::get<std::string>(r));
  }
}

// --- references ----------------------------------------------------------------------------

SceneObject* TreeBuilder::findPath(std::string_view path) const {
  // As Scene::findPathIn walks it, but each step is a lookup by name.
  if (path.empty() || path.front() != '/') return nullptr;
  path.remove_prefix(1);
  SceneObject* at = nullptr;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const auto names = namesUnder_.find(at);
    if (names == namesUnder_.end()) return nullptr;
    const auto found = names->second.find(path.substr(0, slash));
    if (found == names->second.end()) return nullptr;
    at = found->second.object;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

void TreeBuilder::resolve() {
  // Resolving a template reference may read that template, which never adds to this list.
  for (const auto& d : deferred_) resolveField(d);
  deferred_.clear();
}

bool TreeBuilder::objectAt(const json& value, const Deferred& d, const Place& at, SceneObject*& out) {
  out = nullptr;
  if (value.is_null()) return true;
  if (!value.is_string() || value.get<std::string>().empty() || value.get<std::string>().front() != '/') {
    fault(d.file, at, d.where + " wants an object path (\"/Root/Child\"), got " + FieldReader::describe(value));
    return false;
  }
  const std::string path = value.get<std::string>();
  out = findPath(path);
  if (!out) {
    if (faultsFull()) return false;
    fault(d.file, at, d.where + ": no object at path \"" + path + "\": " + whyNoObjectAt(roots_, path));
    return false;
  }
  return true;
}

bool TreeBuilder::componentAt(const json& value, const Deferred& d, const Place& at, Ref<Component>& out) {
  SceneObject* object = nullptr;
  if (!objectAt(value, d, at, object)) return false;
  out = nullptr;
  if (!object) return true;
  for (const auto& c : object->components())
    if (d.field->accepts(*c)) {
      out = c->ref();
      return true;
    }
  fault(d.file, at, d.where + ": " + object->path() + " has no " + d.field->componentTypeName);
  return false;
}

bool TreeBuilder::templateNamed(const json& value, const Deferred& d, const Place& at, TemplateRef& out) {
  out = nullptr;
  if (value.is_null()) return true;
  if (!value.is_string()) {
    fault(d.file, at, d.where + " wants a template name, got " + FieldReader::describe(value));
    return false;
  }
  const std::string name = value.get<std::string>();
  std::vector<ContentFault> its;
  out = loader_.findTemplate(name, scene_, its);
  for (auto& f : its) fault(f.file, f.pointer, f.message);
  if (!out) {
    fault(d.file, at, d.where + ": template \"" + name + "\" cannot be used (" +
                                 loader_.templateFile(name).string() + (its.empty() ? ")" : " has faults)"));
    return false;
  }
  return true;
}

bool TreeBuilder::binding(const json& value, const Deferred& d, const Place& at, HandlerBinding& out) {
  if (!value.is_object()) {
    fault(d.file, at,
          d.where + " wants {\"target\", \"component\", \"handler\", \"arg\"}, got " + FieldReader::describe(value));
    return false;
  }
  checkKeys(value, {"target", "component", "handler", "arg"}, d.file, at);
  const auto target = value.find("target");
  const auto component = value.find("component");
  const auto handler = value.find("handler");
  if (target == value.end() || component == value.end() || handler == value.end() || !component->is_string() ||
      !handler->is_string()) {
    fault(d.file, at, d.where + ": a binding needs \"target\" (a path), \"component\" and \"handler\" (strings)");
    return false;
  }
  SceneObject* object = nullptr;
  if (!objectAt(*target, d, at / "target", object)) return false;
  if (!object) {
    fault(d.file, at / "target", d.where + ": a binding needs a target object");
    return false;
  }
  const std::string typeName = component->get<std::string>();
  const ComponentType* type = ComponentRegistry::instance().find(typeName);
  if (!type) {
    fault(d.file, at / "component", d.where + ": " + ComponentRegistry::instance().unknownType(typeName));
    return false;
  }
  Component* c = object->getComponent(typeName);
  if (!c) {
    fault(d.file, at / "component", d.where + ": " + object->path() + " has no " + typeName);
    return false;
  }
  const HandlerDesc* h = type->findHandler(handler->get<std::string>());
  if (!h) {
    fault(d.file, at / "handler", d.where + ": " + typeName + " has no handler \"" + handler->get<std::string>() +
                                             "\" (its handlers: " + handlerNames(*type) + ")");
    return false;
  }
  const auto arg = value.find("arg");
  auto r = FieldReader::argument(*h, arg == value.end() ? nullptr : &*arg);
  if (auto* why = std::get_if<std::string>(&r)) {
    fault(d.file, arg == value.end() ? at : at / "arg", d.where + ": " + *why);
    return false;
  }
  out = {target->get<std::string>(), typeName, h->name, std::get<HandlerArg>(r), c->ref()};
  return true;
}

void TreeBuilder::resolveField(const Deferred& d) {
  const FieldDesc& f = *d.field;
  const Place at = Place::fromText(d.at);
  const bool single = f.kind == FieldKind::Object || f.kind == FieldKind::Component || f.kind == FieldKind::Template;
  if (!single && !d.value.is_array()) {
    fault(d.file, at, d.where + " wants a list (" + fieldKindName(f.kind) + "), got " + FieldReader::describe(d.value));
    return;
  }
  // Each entry of a list is resolved even after a fault, so one load lists every bad path.
  auto each = [&](auto read, auto& out) {
    bool ok = true;
    for (std::size_t i = 0; i < d.value.size(); ++i) {
      typename std::remove_reference_t<decltype(out)>::value_type v;
      ok = read(d.value[i], at / i, v) && ok;
      out.push_back(std::move(v));
    }
    return ok;
  };
  switch (f.kind) {
    case FieldKind::Object: {
      SceneObject* o = nullptr;
      if (objectAt(d.value, d, at, o)) f.set(*d.component, o ? o->ref() : ObjectRef());
      break;
    }
    case FieldKind::ObjectList: {
      std::vector<ObjectRef> out;
      auto read = [&](const json& v, const Place& p, ObjectRef& r) {
        SceneObject* o = nullptr;
        const bool ok = objectAt(v, d, p, o);
        if (o) r = o->ref();
        return ok;
      };
      if (each(read, out)) f.set(*d.component, out);
      break;
    }
    case FieldKind::Component: {
      Ref<Component> r;
      if (componentAt(d.value, d, at, r)) f.set(*d.component, r);
      break;
    }
    case FieldKind::ComponentList: {
      std::vector<Ref<Component>> out;
      auto read = [&](const json& v, const Place& p, Ref<Component>& r) { return componentAt(v, d, p, r); };
      if (each(read, out)) f.set(*d.component, out);
      break;
    }
    case FieldKind::Template: {
      TemplateRef t;
      if (templateNamed(d.value, d, at, t)) f.set(*d.component, t);
      break;
    }
    case FieldKind::TemplateList: {
      std::vector<TemplateRef> out;
      auto read = [&](const json& v, const Place& p, TemplateRef& t) { return templateNamed(v, d, p, t); };
      if (each(read, out)) f.set(*d.component, out);
      break;
    }
    case FieldKind::BindingList: {
      std::vector<HandlerBinding> out;
      auto read = [&](const json& v, const Place& p, HandlerBinding& b) { return binding(v, d, p, b); };
      if (each(read, out)) f.set(*d.component, out);
      break;
    }
    default: break;
  }
}

}  // namespace sky
