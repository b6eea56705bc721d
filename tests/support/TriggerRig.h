#pragma once
// A small scene for trigger-driven game components: named objects made in code, contacts
// pushed as physics would push them, and time run in frames of one fixed step each, so a
// contact pushed now reaches the components in the next frame.
#include <map>
#include <string>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ContactQueue.h"
#include "engine/store/StoredSettings.h"

namespace sky::test {

class TriggerRig {
 public:
  static constexpr double kFrame = 0.02;

  TriggerRig() { rt.log().setEcho(false); }

  // An object under the root "Level", with a trigger box when it has a tag.
  SceneObject& add(const std::string& name, const std::string& tag = "", bool active = true) {
    if (!level_) level_ = &rt.scene().createObject("Level");
    auto& o = level_->createChild(name);
    if (!tag.empty()) {
      o.setTag(tag);
      o.addComponent<BoxCollider>().isTrigger = true;
    }
    o.setActive(active);
    objects_[name] = &o;
    return o;
  }
  SceneObject& at(const std::string& name) const { return *objects_.at(name); }
  ObjectRef ref(const std::string& name) const { return at(name).ref(); }
  bool active(const std::string& name) const { return at(name).activeSelf(); }

  void contact(ContactKind kind, const std::string& a, const std::string& b) {
    rt.contacts().push(kind, *at(a).getComponent<Collider>(), *at(b).getComponent<Collider>());
    rt.frame(kFrame);
  }
  void enter(const std::string& a, const std::string& b) { contact(ContactKind::TriggerEnter, a, b); }
  void exit(const std::string& a, const std::string& b) { contact(ContactKind::TriggerExit, a, b); }
  void seconds(double s) { rt.runFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }
  int pref(const char* key) { return rt.store().getInt(key); }
  const std::vector<std::string>& logged() { return rt.log().lines(); }

  Runtime rt;

 private:
  SceneObject* level_ = nullptr;
  std::map<std::string, SceneObject*> objects_;
};

}  // namespace sky::test
