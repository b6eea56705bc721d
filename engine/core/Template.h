#pragma once
// A template: a named recipe for an object tree that can be instantiated any number of times
// (from code, or from a file under content/templates/). Building makes a detached tree; the
// scene attaches it, which is when its components wake up.
#include <functional>
#include <memory>
#include <string>

namespace sky {

class Scene;
class SceneObject;

class Template {
 public:
  using Builder = std::function<std::unique_ptr<SceneObject>(Scene&)>;

  Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

  const std::string& name() const { return name_; }
  std::unique_ptr<SceneObject> build(Scene& scene) const;

 private:
  std::string name_;
  Builder builder_;
};

using TemplateRef = std::shared_ptr<const Template>;

}  // namespace sky
