/*
 * Holds the lookups behind component descriptions: words for field and argument kinds, searches by
 * name, and the process-wide registry. Registrars fill the registry during static initialisation
 * with pointers to types, not copies, so a registered type must outlive its use there. Lookups
 * give null for an unknown name, and unknownType words the message for that case.
 */
#include "engine/core/ComponentType.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/NearestNames.h"

namespace sky {

const char* fieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "integer";
    case FieldKind::Float: return "number";
    case FieldKind::String: return "string";
    case FieldKind::Vec3: return "vector [x, y, z]";
    case FieldKind::Object: return "object path";
    case FieldKind::ObjectList: return "list of object paths";
    case FieldKind::Component: return "component (object path)";
    case FieldKind::ComponentList: return "list of components (object paths)";
    case FieldKind::Template: return "template name";
    case FieldKind::TemplateList: return "list of template names";
    case FieldKind::StringList: return "list of strings";
    case FieldKind::FloatList: return "list of numbers";
    case FieldKind::Vec2: return "vector [x, y]";
    case FieldKind::Vec4: return "vector [x, y, z, w]";
    case FieldKind::BindingList: return "list of bindings";
    case FieldKind::IntList: return "list of whole numbers";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so compilers can
  // warn when a new kind lacks its words.
  return "?";
}

const char* argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "integer";
    case ArgKind::Float: return "number";
    case ArgKind::String: return "string";
  }
  return "?";
}

std::unique_ptr<Component> ComponentType::create() const { return create_(); }

// Searches in the order of description, so the first of two equal names wins. The pointer leads
// into the vector, and a later addField may invalidate it.
const FieldDesc* ComponentType::findField(std::string_view name) const {
  for (const auto& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

const HandlerDesc* ComponentType::findHandler(std::string_view name) const {
  for (const auto& h : handlers_)
    if (h.name == name) return &h;
  return nullptr;
}

// Created on first use, since registrars in different source files run in no fixed order.
ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::add(const ComponentType& type) {
  const auto [it, inserted] = types_.emplace(type.name(), &type);
  // emplace leaves an existing entry alone: adding the same type object again does nothing, while
  // a different object under that name throws.
  if (!inserted && it->second != &type)
    throw std::logic_error("two component classes are registered as \"" + type.name() +
                           "\" (content names a type by its class name alone): rename one of the classes");
}

ComponentRegistrar::ComponentRegistrar(const ComponentType& type) {
  try {
    ComponentRegistry::instance().add(type);
  } catch (const std::exception& e) {
    // Before main: there is no log yet, and nothing can catch this.
    std::fprintf(stderr, "skyguard: %s\n", e.what());
    std::abort();
  }
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  // The map's std::less<> comparator accepts a string_view directly, without building a string for
  // the key.
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

std::string ComponentRegistry::unknownType(std::string_view name) const {
  std::vector<std::string> names;
  for (const auto& [registered, type] : types_) names.push_back(registered);
  return "unknown component type \"" + std::string(name) + "\"" + didYouMean(name, names);
}

}  // namespace sky
