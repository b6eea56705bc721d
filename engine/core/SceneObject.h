#pragma once
// A scene object: a name, one tag, an active flag, a transform, children and components.
// It is active in the hierarchy when it and all its parents are active. Components get their
// calls only while the object is part of a live scene (see Scene): building a tree detached
// and attaching it afterwards lets every field be set before anything wakes up.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sky {

class Scene;
class ComponentType;

class SceneObject {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  // Given at creation and never changed, so a path found once stays true.
  const std::string& name() const { return name_; }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  // Exact, case-sensitive.
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  Scene& scene() const { return *scene_; }
  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  SceneObject* child(std::string_view name) const;
  // Creates a child at the end of this object's children.
  SceneObject& createChild(std::string name);
  // Moves a detached tree under this object (the new child comes last).
  SceneObject& adopt(std::unique_ptr<SceneObject> child);

  template <class T>
  T& addComponent() {
    return static_cast<T&>(addComponent(std::unique_ptr<Component>(new T())));
  }
  Component& addComponent(const ComponentType& type) { return addComponent(type.create()); }
  Component& addComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }
  Component* getComponent(std::string_view typeName) const;
  template <class T>
  T* getComponentInChildren() const {
    if (T* t = getComponent<T>()) return t;
    for (const auto& c : children_)
      if (T* t = c->getComponentInChildren<T>()) return t;
    return nullptr;
  }

  ObjectRef ref() const { return ObjectRef(life_); }
  // "/Gameplay/L2/FPickCube": the names from the scene root down.
  std::string path() const;
  bool attached() const { return attached_; }
  bool destroyPending() const { return destroyPending_; }

 private:
  friend class Scene;
  friend class Transform;

  // Tells the physics world, which re-reads the poses of what it holds before it next steps.
  void transformChanged();
  // Tells the components below a change of "active in hierarchy".
  void propagateActivation(bool nowActive);
  void markAttached(bool attached);
  void destroyTree();

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool attached_ = false;
  bool destroyPending_ = false;
  Transform transform_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<LifeCell<SceneObject>> life_;
};

}  // namespace sky
