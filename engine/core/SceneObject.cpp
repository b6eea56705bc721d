/*
 * Maintains the tree of scene objects and passes changes of activity on to components. setActive,
 * adopt and Scene's attach lead to propagateActivation, which tells an object's components before
 * its children. A detached tree, or one in a scene that is not live, changes without such calls.
 * Destruction has two steps: destroyTree ends the components and empties references while the tree
 * is whole, and the destructor frees it.
 */
#include "engine/core/SceneObject.h"

#include <cassert>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"

namespace sky {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene),
      name_(std::move(name)),
      transform_(*this),
      life_(std::make_shared<LifeCell<SceneObject>>(LifeCell<SceneObject>{this})) {}

SceneObject::~SceneObject() {
  // Children and components go first, while this object is still reachable from them.
  children_.clear();
  components_.clear();
  // References share the cell and may outlive the object; from here on they read as empty.
  life_->target = nullptr;
}

void SceneObject::setTag(std::string tag) {
  tag_ = std::move(tag);
  if (attached_) scene_->tagChanged();
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  const bool before = activeInHierarchy();
  activeSelf_ = active;
  // Under an inactive parent both before and after are false, so changing the flag there makes no
  // calls.
  const bool after = activeInHierarchy();
  if (before != after && attached_ && scene_->live()) propagateActivation(after);
}

void SceneObject::propagateActivation(bool nowActive) {
  // Indexed because a call may add components and so reallocate the vector.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (nowActive)
      c.becameActive();
    else
      c.becameInactive();
    // A call may have changed this object's state again; the latest call already told the rest.
    if (activeInHierarchy() != nowActive) return;
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    SceneObject& child = *children_[i];
    // A child switched off itself was inactive before and stays so, with everything under it.
    if (child.activeSelf_) child.propagateActivation(nowActive);
    if (activeInHierarchy() != nowActive) return;
  }
}

void SceneObject::markAttached(bool attached) {
  attached_ = attached;
  for (auto& c : children_) c->markAttached(attached);
}

void SceneObject::transformChanged() {
  scene_->runtime().transformChanged(*this);
}

SceneObject* SceneObject::child(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

SceneObject& SceneObject::createChild(std::string name) {
  return adopt(std::make_unique<SceneObject>(*scene_, std::move(name)));
}

SceneObject& SceneObject::adopt(std::unique_ptr<SceneObject> child) {
  assert(child && !child->parent_);
  SceneObject& c = *child;
  c.parent_ = this;
  children_.push_back(std::move(child));
  if (attached_) {
    c.markAttached(true);
    scene_->structureChanged();
    if (scene_->live() && c.activeInHierarchy()) c.propagateActivation(true);
  }
  return c;
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  // The owner and clock are set before becameActive, so they are in place for any call it leads
  // to.
  c.object_ = this;
  c.time_ = &scene_->runtime().time();
  components_.push_back(std::move(component));
  if (attached_) {
    scene_->structureChanged();
    if (scene_->live() && activeInHierarchy()) c.becameActive();
  }
  return c;
}

Component* SceneObject::getComponent(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->type().name() == typeName && !c->destroyed()) return c.get();
  return nullptr;
}

std::string SceneObject::path() const {
  // A child "L2" of root "Gameplay" gives "/Gameplay/L2", the form Scene::findPath takes.
  std::string p = parent_ ? parent_->path() : std::string();
  return p + "/" + name_;
}

void SceneObject::destroyTree() {
  // Children end before their parent's components. This object's own reference is emptied last, so
  // it still works while its components are being destroyed, when those to its children are
  // already empty.
  for (auto& c : children_) c->destroyTree();
  for (auto& c : components_) c->destroyNow();
  life_->target = nullptr;
}

}  // namespace sky
