#pragma once
// The description of a component class: its name, how to make one, its fields (with their
// kinds and defaults) and its handlers. Each class writes it once, beside its fields:
//
//   class Level5Complete : public sky::Component {
//     SKY_COMPONENT(Level5Complete)
//    public:
//     sky::ObjectRef FPickGril;
//     ...
//   };
//   SKY_DESCRIBE(Level5Complete, d) {
//     SKY_FIELD(d, FPickGril);
//     d.handler("showad", &Level5Complete::showad);
//   }
//
// The scene loader, the content validator, button bindings, delayed calls and the scenario
// runner all work from this description, so adding a component means writing its class and
// its description and nothing else. Every described class is in ComponentRegistry.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace sky {

class Collider;
class Component;

// The per-frame and per-step calls a class may override; the runtime walks, for each, only the
// components whose class does (see Scene).
namespace calls {
inline constexpr unsigned FixedUpdate = 1u << 0;
inline constexpr unsigned Update = 1u << 1;
inline constexpr unsigned LateUpdate = 1u << 2;
inline constexpr unsigned TriggerStay = 1u << 3;
inline constexpr unsigned All = FixedUpdate | Update | LateUpdate | TriggerStay;

// The walks the runtime makes each frame, in the order of the bits above.
inline constexpr int kFixedUpdateWalk = 0, kUpdateWalk = 1, kLateUpdateWalk = 2, kWalks = 3;
inline constexpr unsigned kWalkBits[kWalks] = {FixedUpdate, Update, LateUpdate};
}  // namespace calls

// One walk's calls over a run of components of one class, side by side in the walk's list:
// direct calls the compiler can inline, instead of one virtual call each (see SKY_COMPONENT).
using CallRun = void (*)(Component* const* first, Component* const* last);

namespace detail {
// &Class::update names the class that declares the function: Component's own means that
// neither the class nor any base between overrides it.
template <class C>
constexpr bool overrides(void (C::*)()) {
  return !std::is_same_v<C, Component>;
}
template <class C>
constexpr bool overrides(void (C::*)(Collider&)) {
  return !std::is_same_v<C, Component>;
}
}  // namespace detail

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vec3,
  Object,         // a scene object, by path
  ObjectList,
  Component,      // a component on an object given by path
  ComponentList,
  Template,       // a template, by name
  TemplateList,
  StringList,
  FloatList,
  Vec2,
  Vec4,           // colours, RGBA 0..1
  BindingList,    // handler calls bound in content (a button's click)
  IntList,        // whole numbers that fit 32 bits (prices)
};

const char* fieldKindName(FieldKind kind);

enum class ArgKind { None, Bool, Int, Float, String };
const char* argKindName(ArgKind kind);

using HandlerArg = std::variant<std::monostate, bool, std::int32_t, float, std::string>;

// A handler call bound in content, such as a button's click: the named handler of a component
// of the given type on the object at path, with an argument of the handler's kind. The loader
// checks it against the target's description and resolves the target before the scene starts.
struct HandlerBinding {
  std::string path;       // as written, for messages
  std::string component;  // type name of the target component
  std::string handler;
  HandlerArg arg;
  Ref<Component> target;
};

using FieldValue = std::variant<bool, std::int32_t, float, std::string, glm::vec3, ObjectRef,
                                std::vector<ObjectRef>, Ref<Component>, std::vector<Ref<Component>>,
                                TemplateRef, std::vector<TemplateRef>, std::vector<std::string>,
                                std::vector<float>, glm::vec2, glm::vec4, std::vector<HandlerBinding>,
                                std::vector<std::int32_t>>;

struct FieldDesc {
  std::string name;
  FieldKind kind;
  // For component references: which components fit, and a name for messages.
  std::string componentTypeName;
  std::function<bool(const Component&)> accepts;
  // For strings: the only values content may give (empty: any).
  std::vector<std::string> choices;
  std::function<void(Component&, const FieldValue&)> set;
  std::function<FieldValue(const Component&)> get;
};

struct HandlerDesc {
  std::string name;
  ArgKind arg;
  std::function<void(Component&, const HandlerArg&)> call;
};

class ComponentType {
 public:
  ComponentType(std::string name, std::function<std::unique_ptr<Component>()> create)
      : name_(std::move(name)), create_(std::move(create)) {}

  const std::string& name() const { return name_; }
  std::unique_ptr<Component> create() const;
  // Which of the calls in sky::calls the class overrides.
  unsigned calls() const { return calls_; }
  void setCalls(unsigned calls) { calls_ = calls; }
  // The direct-call runs for the walks, valid for objects of exactly the class `exact` (a
  // subclass without a description of its own shares its base's type, and is walked by
  // virtual calls instead). Null when the type has none.
  CallRun callRun(int walk) const { return runs_[walk]; }
  const std::type_info* exactClass() const { return exact_; }
  void setCallRuns(const std::type_info& exact, CallRun fixedUpdate, CallRun update, CallRun lateUpdate) {
    exact_ = &exact;
    runs_[calls::kFixedUpdateWalk] = fixedUpdate;
    runs_[calls::kUpdateWalk] = update;
    runs_[calls::kLateUpdateWalk] = lateUpdate;
  }
  const std::vector<FieldDesc>& fields() const { return fields_; }
  const std::vector<HandlerDesc>& handlers() const { return handlers_; }
  const FieldDesc* findField(std::string_view name) const;
  const HandlerDesc* findHandler(std::string_view name) const;

  void addField(FieldDesc f) { fields_.push_back(std::move(f)); }
  void addHandler(HandlerDesc h) { handlers_.push_back(std::move(h)); }

 private:
  std::string name_;
  std::function<std::unique_ptr<Component>()> create_;
  unsigned calls_ = calls::All;
  const std::type_info* exact_ = nullptr;
  CallRun runs_[calls::kWalks] = {};
  std::vector<FieldDesc> fields_;
  std::vector<HandlerDesc> handlers_;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& instance();
  // Throws std::logic_error when another class is already registered under the type's name:
  // content names a type by its name alone, so two classes with one name cannot both be found.
  void add(const ComponentType& type);
  const ComponentType* find(std::string_view name) const;
  // "unknown component type \"Name\"", with the registered types closest to it.
  std::string unknownType(std::string_view name) const;
  const std::map<std::string, const ComponentType*, std::less<>>& all() const { return types_; }

 private:
  std::map<std::string, const ComponentType*, std::less<>> types_;
};

// Registers a class from a static initialiser; a clash stops the program at once with the
// clash named, before any content can pick the wrong class.
struct ComponentRegistrar {
  explicit ComponentRegistrar(const ComponentType& type);
};

namespace detail {

template <class>
inline constexpr bool kUnsupported = false;

// The field kind of a member's type; a type not listed here cannot be a described field.
template <class V>
constexpr FieldKind fieldKindOf() {
  if constexpr (std::is_same_v<V, bool>) return FieldKind::Bool;
  else if constexpr (std::is_same_v<V, std::int32_t>) return FieldKind::Int;
  else if constexpr (std::is_same_v<V, float>) return FieldKind::Float;
  else if constexpr (std::is_same_v<V, std::string>) return FieldKind::String;
  else if constexpr (std::is_same_v<V, glm::vec2>) return FieldKind::Vec2;
  else if constexpr (std::is_same_v<V, glm::vec3>) return FieldKind::Vec3;
  else if constexpr (std::is_same_v<V, glm::vec4>) return FieldKind::Vec4;
  else if constexpr (std::is_same_v<V, ObjectRef>) return FieldKind::Object;
  else if constexpr (std::is_same_v<V, std::vector<ObjectRef>>) return FieldKind::ObjectList;
  else if constexpr (std::is_same_v<V, TemplateRef>) return FieldKind::Template;
  else if constexpr (std::is_same_v<V, std::vector<TemplateRef>>) return FieldKind::TemplateList;
  else if constexpr (std::is_same_v<V, std::vector<std::string>>) return FieldKind::StringList;
  else if constexpr (std::is_same_v<V, std::vector<float>>) return FieldKind::FloatList;
  else if constexpr (std::is_same_v<V, std::vector<std::int32_t>>) return FieldKind::IntList;
  else if constexpr (std::is_same_v<V, std::vector<HandlerBinding>>) return FieldKind::BindingList;
  else static_assert(kUnsupported<V>, "no field kind for this member type");
}

// The argument kind of a handler's parameter type.
template <class A>
constexpr ArgKind argKindOf() {
  if constexpr (std::is_same_v<A, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<A, std::int32_t>) return ArgKind::Int;
  else if constexpr (std::is_same_v<A, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<A, std::string>) return ArgKind::String;
  else static_assert(kUnsupported<A>, "no argument kind for this parameter type");
}

template <class T>
struct IsComponentRef : std::false_type {};
template <class T>
struct IsComponentRef<Ref<T>> : std::bool_constant<!std::is_same_v<SceneObject, T>> {
  using Target = T;
};
template <class T>
struct IsComponentRefList : std::false_type {};
template <class T>
struct IsComponentRefList<std::vector<Ref<T>>> : IsComponentRef<Ref<T>> {};

template <class T>
std::string typeNameOf() {
  if constexpr (requires { T::staticType(); }) {
    return T::staticType().name();
  } else {
    return T::kTypeName;
  }
}

}  // namespace detail

// Fills in a ComponentType for class C from member pointers.
template <class C>
class ComponentDescriber {
 public:
  using Described = C;

  explicit ComponentDescriber(ComponentType& type) : type_(type) {}

  // Members may be declared in a base class of C (the common collider fields).
  template <class V, class Owner>
    requires std::is_base_of_v<Owner, C>
  ComponentDescriber& field(std::string name, V Owner::*member) {
    type_.addField(describe(std::move(name), member));
    return *this;
  }

  // A string field that takes one of a few words ("cube", "sphere", ...).
  template <class Owner>
    requires std::is_base_of_v<Owner, C>
  ComponentDescriber& field(std::string name, std::string Owner::*member, std::vector<std::string> choices) {
    FieldDesc f = describe(std::move(name), member);
    f.choices = std::move(choices);
    type_.addField(std::move(f));
    return *this;
  }

  ComponentDescriber& handler(std::string name, void (C::*fn)()) {
    type_.addHandler({std::move(name), ArgKind::None,
                      [fn](Component& c, const HandlerArg&) { (static_cast<C&>(c).*fn)(); }});
    return *this;
  }

  template <class A>
  ComponentDescriber& handler(std::string name, void (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    type_.addHandler({std::move(name), detail::argKindOf<Arg>(), [fn](Component& c, const HandlerArg& a) {
                        (static_cast<C&>(c).*fn)(std::get<Arg>(a));
                      }});
    return *this;
  }

 private:
  template <class V, class Owner>
  static FieldDesc describe(std::string name, V Owner::*member) {
    FieldDesc f;
    f.name = std::move(name);
    if constexpr (detail::IsComponentRef<V>::value) {
      using T = typename detail::IsComponentRef<V>::Target;
      f.kind = FieldKind::Component;
      f.componentTypeName = detail::typeNameOf<T>();
      f.accepts = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
      f.set = [member](Component& c, const FieldValue& v) {
        static_cast<C&>(c).*member = V(std::get<Ref<Component>>(v).cell());
      };
      f.get = [member](const Component& c) -> FieldValue {
        return Ref<Component>(static_cast<const C&>(c).*member);
      };
    } else if constexpr (detail::IsComponentRefList<V>::value) {
      using T = typename detail::IsComponentRefList<V>::Target;
      f.kind = FieldKind::ComponentList;
      f.componentTypeName = detail::typeNameOf<T>();
      f.accepts = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
      f.set = [member](Component& c, const FieldValue& v) {
        V out;
        for (const auto& r : std::get<std::vector<Ref<Component>>>(v)) out.emplace_back(r.cell());
        static_cast<C&>(c).*member = std::move(out);
      };
      f.get = [member](const Component& c) -> FieldValue {
        std::vector<Ref<Component>> out;
        for (const auto& r : static_cast<const C&>(c).*member) out.emplace_back(r);
        return out;
      };
    } else if constexpr (std::is_enum_v<V>) {
      // Enumerations are written as their numbers; a number outside the enumeration is kept,
      // for the component to deal with.
      f.kind = FieldKind::Int;
      f.set = [member](Component& c, const FieldValue& v) {
        static_cast<C&>(c).*member = static_cast<V>(std::get<std::int32_t>(v));
      };
      f.get = [member](const Component& c) -> FieldValue {
        return static_cast<std::int32_t>(static_cast<const C&>(c).*member);
      };
    } else {
      f.kind = detail::fieldKindOf<V>();
      f.set = [member](Component& c, const FieldValue& v) { static_cast<C&>(c).*member = std::get<V>(v); };
      f.get = [member](const Component& c) -> FieldValue { return static_cast<const C&>(c).*member; };
    }
    return f;
  }

  ComponentType& type_;
};

}  // namespace sky

// Inside the class body: declares the class's description and its type() override.
#define SKY_COMPONENT(Class)                                                            \
 public:                                                                                \
  static const ::sky::ComponentType& staticType();                                      \
  const ::sky::ComponentType& type() const override { return staticType(); }            \
  /* Inside the class, so overrides it keeps private are seen too. */                   \
  static unsigned skyOverriddenCalls() {                                                \
    using ::sky::detail::overrides;                                                     \
    return (overrides(&Class::fixedUpdate) ? ::sky::calls::FixedUpdate : 0u) |          \
           (overrides(&Class::update) ? ::sky::calls::Update : 0u) |                    \
           (overrides(&Class::lateUpdate) ? ::sky::calls::LateUpdate : 0u) |            \
           (overrides(&Class::onTriggerStay) ? ::sky::calls::TriggerStay : 0u);         \
  }                                                                                     \
  /* The walks' direct calls (ComponentType::callRun); inside the class for the same reason. */ \
  static void skyRunFixedUpdate(::sky::Component* const* first, ::sky::Component* const* last) { \
    ::sky::detail::runEach(first, last, "fixedUpdate",                                  \
                           [](::sky::Component& c) { static_cast<Class&>(c).Class::fixedUpdate(); }); \
  }                                                                                     \
  static void skyRunUpdate(::sky::Component* const* first, ::sky::Component* const* last) { \
    ::sky::detail::runEach(first, last, "update",                                       \
                           [](::sky::Component& c) { static_cast<Class&>(c).Class::update(); }); \
  }                                                                                     \
  static void skyRunLateUpdate(::sky::Component* const* first, ::sky::Component* const* last) { \
    ::sky::detail::runEach(first, last, "lateUpdate",                                   \
                           [](::sky::Component& c) { static_cast<Class&>(c).Class::lateUpdate(); }); \
  }                                                                                     \
                                                                                        \
 private:

// Describes a field under its member's own name, so the content name cannot drift from the code:
// SKY_FIELD(d, FPickGril); or, for a string of a few words, SKY_FIELD(d, shape, {"cube", "sphere"});
#define SKY_FIELD(d, member, ...)                                                       \
  (d).field(#member, &std::remove_cvref_t<decltype(d)>::Described::member __VA_OPT__(, ) __VA_ARGS__)

// In the class's .cpp: the description body, with `d` (any name) the describer.
#define SKY_DESCRIBE(Class, d)                                                          \
  static void skyDescribe_##Class(::sky::ComponentDescriber<Class>& d);                 \
  const ::sky::ComponentType& Class::staticType() {                                     \
    static const ::sky::ComponentType type = [] {                                       \
      ::sky::ComponentType t(#Class, [] { return std::unique_ptr<::sky::Component>(new Class()); }); \
      t.setCalls(Class::skyOverriddenCalls());                                          \
      t.setCallRuns(typeid(Class), &Class::skyRunFixedUpdate, &Class::skyRunUpdate,     \
                    &Class::skyRunLateUpdate);                                          \
      ::sky::ComponentDescriber<Class> describer(t);                                    \
      skyDescribe_##Class(describer);                                                   \
      return t;                                                                         \
    }();                                                                                \
    return type;                                                                        \
  }                                                                                     \
  static const ::sky::ComponentRegistrar skyRegistrar_##Class(Class::staticType());     \
  static void skyDescribe_##Class([[maybe_unused]] ::sky::ComponentDescriber<Class>& d)
