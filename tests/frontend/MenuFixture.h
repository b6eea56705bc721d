#pragma once
// The base of the front-end tests: a runtime that starts as a fresh run of the game, and
// plain scene objects made by name, with a click source where a component plays one.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ClassWide.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/store/StoredSettings.h"

namespace sky::test {

class MenuFixture : public ::testing::Test {
 protected:
  MenuFixture() {
    resetClassWideState();
    rt.log().setEcho(false);
  }
  ~MenuFixture() override { resetClassWideState(); }

  // A root object, or a child of the named object; names are unique in a test.
  SceneObject& make(const std::string& name, bool active = true, const std::string& parent = "") {
    SceneObject& o = parent.empty() ? rt.scene().createObject(name) : objects.at(parent)->createChild(name);
    o.setActive(active);
    objects[name] = &o;
    return o;
  }
  // Replaces the scene with an empty one, for tables that build the same objects per case.
  void freshScene() {
    rt.scenes().addBuilder("Fresh", [](Scene&) {});
    rt.loadNow("Fresh");
    objects.clear();
  }
  ObjectRef ref(const std::string& name) { return objects.at(name)->ref(); }
  // The component under test on its own object, which carries the click sound.
  template <class T>
  T& withClick(const std::string& name) {
    SceneObject& o = make(name);
    o.addComponent<AudioSource>().clip = "click";
    return o.addComponent<T>();
  }
  bool active(const std::string& name) const { return objects.at(name)->activeSelf(); }
  int clicks() { return static_cast<int>(rt.audio().played().size()); }
  int pref(const std::string& key) { return rt.store().getInt(key); }
  void pref(const std::string& key, int value) { rt.store().setInt(key, value); }

  Runtime rt;
  std::map<std::string, SceneObject*> objects;
};

}  // namespace sky::test
