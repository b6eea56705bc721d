#pragma once
// A loaded scene: the tree of scene objects, in scene order (roots in order, each object
// before its children, children in order). Per-frame calls walk a snapshot of that order, so
// components added or removed during a call never upset the walk; objects made during a frame
// start in the next one. Destruction is posted and carried out at one point in the frame.
//
// Each walk (fixed step, update, late update) has a list of its own holding, in scene order,
// only the components whose class overrides that call; the lists are rebuilt, between walks,
// only after the tree changed. Components waiting for their start call sit in a pending list,
// so a frame with nothing to start costs nothing there.
//
// A scene is built (in code, or by the loader from its file) and then goes live: from then on
// every object attached to it gets its activation calls.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace sky {

class Runtime;

class Scene {
 public:
  Scene(Runtime& runtime, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Runtime& runtime() const { return runtime_; }
  const std::string& name() const { return name_; }
  bool live() const { return live_; }

  // A new root object at the end of the scene, or a child of parent.
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  // A tree that belongs to no place yet: no calls until it is attached.
  std::unique_ptr<SceneObject> createDetached(std::string name);
  SceneObject& attach(std::unique_ptr<SceneObject> tree, SceneObject* parent = nullptr);
  SceneObject& instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                           SceneObject* parent = nullptr);
  // Destroys the object with everything under it at this frame's end, or after that many
  // seconds of game time.
  void destroy(SceneObject& object, double delaySeconds = 0.0);

  // The first active object with the tag, in scene order.
  SceneObject* findWithTag(std::string_view tag) const { return findWithTag(tag, nullptr); }
  // The same, among those `accept` takes (none: all of them).
  SceneObject* findWithTag(std::string_view tag, const std::function<bool(const SceneObject&)>& accept) const;
  // An active object by name (the first in scene order).
  SceneObject* find(std::string_view name) const;
  // Any object, active or not, by its path from the root ("/Gameplay/L2/FPickCube").
  SceneObject* findPath(std::string_view path) const { return findPathIn(roots_, path); }
  // The same walk over trees not attached yet (the loader resolves references before attaching).
  static SceneObject* findPathIn(const std::vector<std::unique_ptr<SceneObject>>& roots, std::string_view path);

  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

  // Every component in scene order; rebuilt here, on request, only after the tree changed.
  const std::vector<Component*>& componentsInOrder();
  static constexpr int kFixedUpdateWalk = calls::kFixedUpdateWalk, kUpdateWalk = calls::kUpdateWalk,
                       kLateUpdateWalk = calls::kLateUpdateWalk;

 private:
  // The scene's lifecycle and walks belong to the runtime alone: a component that flushed
  // destructions or tore the scene down from inside a call would free what the walk is on.
  friend class Runtime;
  // Objects and components tell the scene of their changes.
  friend class Component;
  friend class SceneObject;

  void goLive();
  // The components whose class overrides that call, in scene order (same rebuild rule), cut
  // into runs of one class each, walked by that class's direct calls. While a walk runs,
  // nothing is rebuilt: the walk's list stays as it was when the walk began.
  struct Walk {
    struct Run {
      CallRun run;
      std::uint32_t end;  // one past its last component in `components`
    };
    std::vector<Component*> components;
    std::vector<Run> runs;
    void clear() {
      components.clear();
      runs.clear();
    }
  };
  const Walk& walk(int walk);
  struct WalkScope {
    explicit WalkScope(Scene& s) : scene(s), outer(s.walking_) { s.walking_ = true; }
    ~WalkScope() { scene.walking_ = outer; }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
    Scene& scene;
    bool outer;
  };
  void structureChanged() {
    orderDirty_ = true;
    taggedDirty_ = true;
  }
  // An attached object's tag changed.
  void tagChanged() { taggedDirty_ = true; }
  // Step 2 of the frame: start calls, in scene order, of the components that became active
  // and enabled and were part of the scene when the step began.
  void runStarts();
  // A component became active and enabled before its start call; or it is destroyed.
  void startPending(Component& c);
  void forgetPending(Component& c);
  // Carries out posted destructions. Returns whether anything was destroyed.
  bool flushDestroyed();
  // The end of the scene: every component disabled, then destroyed.
  void teardown();

  void rebuildOrder();
  void collect(SceneObject& o);
  SceneObject* findIf(const std::function<bool(const SceneObject&)>& pred, bool activeOnly) const;
  void rebuildTagged() const;

  Runtime& runtime_;
  std::string name_;
  bool live_ = false;
  bool orderDirty_ = true;
  std::uint32_t orderGeneration_ = 0;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> order_;
  Walk walks_[calls::kWalks];
  std::vector<Component*> pending_;  // may hold nulls (destroyed while pending)
  std::vector<Component*> starting_;  // the batch step 2 is working through, in scene order
  std::size_t startCursor_ = 0;
  bool inStarts_ = false;
  bool walking_ = false;
  std::vector<ObjectRef> toDestroy_;
  // Every attached object of each tag, in scene order, whether active or not: rebuilt after the
  // tree or a tag changes, so finding by tag (asked every frame by many components) looks only
  // at the few objects that carry it. Entries stay when emptied, so rebuilding keeps their room.
  struct Tagged {
    std::string tag;
    std::vector<SceneObject*> objects;
  };
  mutable std::vector<Tagged> tagged_;
  mutable bool taggedDirty_ = true;
};

}  // namespace sky
