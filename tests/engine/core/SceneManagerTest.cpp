/*
 * Loads scenes that are built in code and checks what a load ends, what it keeps and when it takes
 * effect. Each builder makes one root with a Probe, which writes to the shared journal under the
 * scene's name and becomes Manager::instance. The tests request a load, run a frame to have it
 * carried out, then read the journal, the log and that reference.
 */
#include <gtest/gtest.h>

#include "engine/core/ClassWide.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "tests/support/Probe.h"

namespace sky::test {
namespace {

// A class-wide flag and instance reference of the kind game managers keep.
struct Manager {
  static inline ClassWide<bool> Flag{true};
  static inline ClassWide<Ref<Probe>> instance;
};

struct SceneManagerTest : ::testing::Test {
  SceneManagerTest() {
    rt.log().setEcho(false);
    // Manager's values are static and outlive each fixture, so without this a test would start
    // with the flag and reference left by the one before.
    resetClassWideState();
    rt.scenes().setBuildList({"Splash", "Main_Menu", "Gameplay"});
    for (const auto& name : rt.scenes().buildList()) {
      // Builders run at load time, after this loop has ended, so each holds its own copy of the
      // name.
      rt.scenes().addBuilder(name, [this, name](Scene& s) {
        auto& p = s.createObject(name + "Root").addComponent<Probe>();
        p.journal = &journal;
        p.label = name;
        Manager::instance = p.refAs<Probe>();
      });
    }
  }
  std::vector<std::string> journal;  // outlives the runtime, which still reports into it
  Runtime rt;
};

TEST_F(SceneManagerTest, TheLastRequestOfAFrameWinsAtTheFrameEnd) {
  ASSERT_TRUE(rt.loadNow("Splash"));
  rt.scenes().load("Gameplay");
  // Index 1 is Main_Menu in the build list. With three names the valid indices are 0 to 2, so 3
  // and -1 are refused below.
  ASSERT_TRUE(rt.scenes().load(1));
  EXPECT_EQ(rt.scene().name(), "Splash") << "a load is a request";
  rt.frame();
  EXPECT_EQ(rt.scene().name(), "Main_Menu");
  EXPECT_EQ(countOf(journal, "Gameplay.awake"), 0);
  EXPECT_FALSE(rt.scenes().load(3));
  EXPECT_FALSE(rt.scenes().load(-1));
}

TEST_F(SceneManagerTest, LoadingEndsTheOldScenesComponentsSequencesAndDelayedCalls) {
  ASSERT_TRUE(rt.loadNow("Gameplay"));
  // The raw pointer is good only until the frame below carries out the load; nothing may use it
  // after that.
  Probe* old = Manager::instance.get().get();
  old->waitThenNote("pending", 0.5);
  old->invoke("hit", 0.5);
  rt.scenes().load("Gameplay");
  rt.frame();
  EXPECT_EQ(countOf(journal, "Gameplay.onDisable"), 1);
  EXPECT_EQ(countOf(journal, "Gameplay.onDestroy"), 1);
  // Sixty frames are one second, twice the 0.5 s that both the sequence and the call were waiting
  // for.
  rt.runFrames(60);
  EXPECT_EQ(countOf(journal, "Gameplay.seq:pending:1"), 0);
  EXPECT_EQ(rt.scheduler().liveSequences(), 0u);
  EXPECT_TRUE(rt.log().lines().empty());
}

TEST_F(SceneManagerTest, ClassWideStateSurvivesLoadsAndInstanceRefsSeeDestroyedComponents) {
  ASSERT_TRUE(rt.loadNow("Main_Menu"));
  Manager::Flag = false;
  // Copied before the shared reference is cleared, so that it still refers to the old scene's
  // probe.
  Ref<Probe> menuProbe = Manager::instance.get();
  Manager::instance = nullptr;  // a class that sets it only when empty would set it again
  rt.scenes().load("Gameplay");
  rt.frame();
  EXPECT_FALSE(Manager::Flag) << "a raised flag is not reset by a load";
  EXPECT_FALSE(menuProbe) << "a reference into the old scene reads as destroyed";
  EXPECT_EQ(Manager::instance->label, "Gameplay");

  resetClassWideState();  // a new run of the application
  EXPECT_TRUE(Manager::Flag);
  EXPECT_FALSE(Manager::instance.get());
}

TEST_F(SceneManagerTest, AFailedLoadKeepsTheSceneBeingPlayed) {
  ASSERT_TRUE(rt.loadNow("Main_Menu"));
  rt.scenes().setSource([](Scene&, const std::string& name) -> std::optional<std::string> {
    // A returned string is the reason for the failure; it ends up in the log after the scene's
    // name.
    return "content/scenes/" + name + ".json: not found";
  });
  rt.scenes().load("Nowhere");
  rt.frame();
  EXPECT_EQ(rt.scene().name(), "Main_Menu");
  EXPECT_TRUE(rt.log().contains("error: cannot load scene \"Nowhere\": content/scenes/Nowhere.json: not found"));
  // The old scene is not even disabled, so a load that fails must do so before the teardown
  // begins.
  EXPECT_EQ(countOf(journal, "Main_Menu.onDisable"), 0);
}

}  // namespace
}  // namespace sky::test
