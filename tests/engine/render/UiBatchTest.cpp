#include "engine/render/UiBatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/KeyBinding.h"
#include "engine/runtime/Runtime.h"

namespace sky {
namespace {

// The key help lists the keys of buttons that are hidden for now too (landing shows only in
// flight), and a key that two buttons share is one line naming both.
TEST(UiBatchTest, TheKeyHelpListsEveryKeyOfTheSceneShownOrHiddenEachOnce) {
  Runtime rt;
  auto bind = [&](SceneObject& o, const char* key, const char* label) {
    auto& k = o.addComponent<KeyBinding>();
    k.key = key;
    k.label = label;
  };
  auto& hud = rt.scene().createObject("HUD");
  bind(hud.createChild("Kick"), "Space", "Kick");
  auto& flying = hud.createChild("FlyingControls");
  bind(flying.createChild("Land"), "L", "Land");
  flying.setActive(false);
  bind(hud.createChild("Resume"), "Return", "Resume");
  bind(hud.createChild("Next"), "Return", "Next");
  bind(hud.createChild("Again"), "Return", "Resume");

  const std::vector<std::string> lines = UiBatch::helpLines(rt.scene());
  EXPECT_EQ(lines, (std::vector<std::string>{"Keys", "F1  this help", "F11  full screen", "Space  Kick", "L  Land",
                                             "Return  Resume / Next", "Tab and Enter  menu and panel buttons"}));
}

}  // namespace
}  // namespace sky
