#pragma once
// ClassWide<T>: a class-wide (static) variable of a game class, such as a manager's current
// instance or a flag one component raises for another. It lives for the whole run and scene
// loads never touch it. Each one remembers its initial value, so resetClassWideState() can
// bring every one of them back to how they were at application start (tests use it to begin
// each case as a fresh run).
#include <functional>
#include <type_traits>
#include <utility>

namespace sky {

void registerClassWide(std::function<void()> reset);
void resetClassWideState();

template <class T>
class ClassWide {
 public:
  ClassWide() : ClassWide(T{}) {}
  ClassWide(T initial) : initial_(initial), value_(std::move(initial)) {
    registerClassWide([this] { value_ = initial_; });
  }
  ClassWide(const ClassWide&) = delete;
  ClassWide& operator=(const ClassWide&) = delete;

  ClassWide& operator=(T value) {
    value_ = std::move(value);
    return *this;
  }
  operator const T&() const { return value_; }
  const T& get() const { return value_; }
  T& get() { return value_; }
  // For instance references: Level_Manager::instance->LevelsCheck().
  const T& operator->() const
    requires std::is_class_v<T>
  {
    return value_;
  }

 private:
  T initial_;
  T value_;
};

}  // namespace sky
