#pragma once
// The enabled components of one class, of every live scene, kept by the class's own onEnable
// and onDisable (which deactivation, destruction and a scene's teardown all call): what is asked
// of them every frame walks those, not every component of the scene. The order is not kept: the
// one that leaves is replaced by the last.
#include <algorithm>
#include <vector>

namespace sky {

template <class T>
class EnabledList {
 public:
  void add(T* item) { items_.push_back(item); }
  void remove(T* item) {
    // A scene disables in the order it enabled, so the one leaving is near the front.
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    *it = items_.back();
    items_.pop_back();
  }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

}  // namespace sky
