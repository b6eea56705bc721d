#pragma once
// Ref<T>: a reference to a scene object or component that knows when its target is gone.
// Scene references in component fields and class-wide instance references use it, so a
// reference to something destroyed reads as empty instead of dangling. Following an empty
// reference throws MissingReference, which the runtime reports with the component and object
// it happened in, and the game goes on.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace sky {

class SceneObject;
class Component;

class MissingReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The cell a live object or component points at itself; cleared when it is destroyed.
template <class Base>
struct LifeCell {
  Base* target = nullptr;
};

// Scene objects are never subclassed, so anything else a Ref points at is a component.
template <class T>
using RefBase = std::conditional_t<std::is_same_v<T, SceneObject>, SceneObject, Component>;

template <class T>
class Ref {
 public:
  using Base = RefBase<T>;

  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(std::shared_ptr<LifeCell<Base>> cell) : cell_(std::move(cell)) {}
  // A Ref to a derived component converts to a Ref to its base.
  template <class U>
    requires(!std::is_same_v<T, SceneObject> && !std::is_same_v<T, U> && std::is_base_of_v<T, U>)
  Ref(const Ref<U>& other) : cell_(other.cell()) {}

  T* get() const { return cell_ && cell_->target ? static_cast<T*>(cell_->target) : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T& operator*() const { return checked(); }
  T* operator->() const { return &checked(); }

  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  const std::shared_ptr<LifeCell<Base>>& cell() const { return cell_; }

 private:
  T& checked() const {
    T* p = get();
    if (!p) throw MissingReference(cell_ ? "reference to a destroyed object" : "reference is not set");
    return *p;
  }
  std::shared_ptr<LifeCell<Base>> cell_;
};

using ObjectRef = Ref<SceneObject>;

}  // namespace sky
