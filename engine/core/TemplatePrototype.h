#pragma once
// A template's prototype: an object tree captured once, as data (names, tags, active flags,
// local transforms, components with their enabled flag and every described field), and made
// again by copying. A reference field that leads into the tree is kept as a place in it, so
// each copy's references lead to its own objects; one that leads elsewhere (or nowhere) is
// copied as it is. Making a copy reads no file and checks nothing: the tree was checked when
// it was built the first time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ComponentType.h"

namespace sky {

class Scene;
class SceneObject;

class TemplatePrototype {
 public:
  static std::shared_ptr<const TemplatePrototype> capture(const SceneObject& root);

  // A detached copy in scene: nothing is called until the scene attaches it.
  std::unique_ptr<SceneObject> instantiate(Scene& scene) const;

  std::size_t objectCount() const { return objects_.size(); }

 private:
  struct Field {
    const FieldDesc* desc;
    FieldValue value;
    // For reference fields, one entry per reference (one for a single one): the place of its
    // target in the tree (objects or components, in capture order), or -1 to copy it as it is.
    std::vector<std::int32_t> places;
    bool remap;  // some reference leads into the tree
  };
  struct ComponentData {
    const ComponentType* type;
    bool enabled;
    std::vector<Field> fields;
  };
  struct ObjectData {
    std::string name;
    std::string tag;
    bool active;
    std::int32_t parent;  // place of the parent; -1 for the root
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
    std::uint32_t firstComponent;
    std::uint32_t componentCount;
  };

  FieldValue remapped(const Field& f, const std::vector<SceneObject*>& objects,
                      const std::vector<Component*>& components) const;

  std::vector<ObjectData> objects_;  // each before its children, children in order
  std::vector<ComponentData> components_;
  std::vector<std::uint32_t> withReferences_;  // components holding a field that needs remapping
};

}  // namespace sky
