#include "engine/scene/SceneOrder.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace sky {

namespace {

int depthOf(const SceneObject* o) {
  int depth = 0;
  for (; o->parent() != nullptr; o = o->parent()) ++depth;
  return depth;
}

template <class T>
std::ptrdiff_t indexIn(const std::vector<std::unique_ptr<T>>& items, const T* item) {
  return std::find_if(items.begin(), items.end(), [item](const std::unique_ptr<T>& p) { return p.get() == item; }) -
         items.begin();
}

}  // namespace

bool comesBefore(const Component& a, const Component& b) {
  const SceneObject* x = &a.object();
  const SceneObject* y = &b.object();
  if (x == y) return indexIn(x->components(), &a) < indexIn(x->components(), &b);
  // Lift the deeper one to the other's depth: if it meets the other there, the other is its
  // ancestor, whose components come before everything under it.
  int dx = depthOf(x), dy = depthOf(y);
  for (; dx > dy; --dx) x = x->parent();
  if (x == y) return false;
  for (; dy > dx; --dy) y = y->parent();
  if (x == y) return true;
  while (x->parent() != y->parent()) {
    x = x->parent();
    y = y->parent();
  }
  const auto& siblings = x->parent() != nullptr ? x->parent()->children() : x->scene().roots();
  return indexIn(siblings, x) < indexIn(siblings, y);
}

}  // namespace sky
