/*
 * Runs a real runtime frame by frame and checks when components are called, when objects come and
 * go, and what the scene's finds return. Probes write the calls they get into one shared journal
 * as label, call and frame number, such as a.start@1, and tests compare or count those entries.
 * Frames count from 1, so a call marked @0 came before the first one. Start and destroy are
 * deferred, so their effect shows only after a later rt.frame().
 */
#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "tests/support/Probe.h"

namespace sky::test {
namespace {

struct LifecycleTest : ::testing::Test {
  LifecycleTest() { rt.log().setEcho(false); }
  Probe& probeOn(const std::unique_ptr<SceneObject>& o, const std::string& label) { return probeOn(*o, label); }
  // Journal and label are set only after addComponent returns, so the tests that look for awake
  // entries call this on a detached or inactive object.
  Probe& probeOn(SceneObject& o, const std::string& label) {
    auto& p = o.addComponent<Probe>();
    p.journal = &journal;
    p.label = label;
    return p;
  }
  std::vector<std::string> journal;  // outlives the runtime, which still reports into it
  // Members are destroyed in reverse order, so this must stay declared below the journal.
  Runtime rt;
};

TEST_F(LifecycleTest, CallsComeInFrameOrderAndStartBeforeTheFirstUpdate) {
  auto a = rt.scene().createDetached("A");
  probeOn(a, "a");
  rt.scene().attach(std::move(a));
  rt.runFrames(2);  // 1/60 s frames: the first fixed step is in frame 2
  const std::vector<std::string> expected = {"a.awake@0",  "a.onEnable@0",    "a.start@1",
                                             "a.update@1", "a.lateUpdate@1",  "a.fixedUpdate@2",
                                             "a.update@2", "a.lateUpdate@2"};
  EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, ComponentsAreCalledInSceneOrder) {
  auto& first = rt.scene().createObject("First");
  auto& second = rt.scene().createObject("Second");
  // The probes are added in a different order from the tree's, so the result shows a walk by scene
  // order: a parent, its children, then the next root.
  probeOn(first.createChild("Child"), "child");
  probeOn(second, "second");
  probeOn(first, "first");
  rt.frame();
  auto updates = matching(journal, "");
  std::vector<std::string> order;
  // Only entries with the dot right before update pass, which leaves out lateUpdate and
  // fixedUpdate; first.update@1 gives first.
  for (auto& e : updates)
    if (e.find(".update@") != std::string::npos) order.push_back(e.substr(0, e.find('.')));
  EXPECT_EQ(order, (std::vector<std::string>{"first", "child", "second"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenActivatedInTheHierarchy) {
  auto& parent = rt.scene().createObject("Parent");
  parent.setActive(false);
  auto& child = parent.createChild("Child");
  probeOn(child, "c");
  rt.runFrames(3);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child.activeInHierarchy());

  // Awake and onEnable run inside setActive itself, so they carry the number of the last frame
  // run, 3, while start waits for frame 4.
  parent.setActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.awake@3", "c.onEnable@3"}));
  rt.frame();
  EXPECT_EQ(frameOf(journal, "c.start"), 4);

  parent.setActive(false);
  parent.setActive(true);
  EXPECT_EQ(countOf(journal, "c.awake"), 1);
  EXPECT_EQ(countOf(journal, "c.onEnable"), 2);
  EXPECT_EQ(countOf(journal, "c.onDisable"), 1);
  EXPECT_EQ(countOf(journal, "c.start"), 1);
}

TEST_F(LifecycleTest, ADisabledComponentGetsAwakeButNoStartOrUpdate) {
  auto o = rt.scene().createDetached("Late");
  auto& p = probeOn(*o, "l");
  p.setEnabled(false);
  rt.scene().attach(std::move(o));
  rt.runFrames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"l.awake@0"}));
  p.setEnabled(true);
  rt.frame();
  EXPECT_EQ(frameOf(journal, "l.onEnable"), 2);
  EXPECT_EQ(frameOf(journal, "l.start"), 3);
}

TEST_F(LifecycleTest, ObjectsMadeDuringAFrameStartInTheNext) {
  auto& spawner = probeOn(rt.scene().createObject("Spawner"), "s");
  Template t("Thing", [this](Scene& scene) {
    auto tree = scene.createDetached("Thing");
    probeOn(*tree, "t");
    return tree;
  });
  // Runs inside frame 1: the new object wakes at once but gets no start or update until frame 2.
  spawner.onUpdateOnce = [&](Probe& p) { p.scene().instantiate(t, {1, 2, 3}, glm::quat(1, 0, 0, 0)); };
  rt.frame();
  EXPECT_EQ(countOf(journal, "t.awake"), 1);
  EXPECT_EQ(countOf(journal, "t.update"), 0);
  rt.frame();
  EXPECT_EQ(frameOf(journal, "t.start"), 2);
  EXPECT_EQ(rt.scene().find("Thing")->transform().position(), glm::vec3(1, 2, 3));
}

TEST_F(LifecycleTest, DestroyIsCarriedOutAtTheFrameEndAndAfterADelay) {
  auto& a = rt.scene().createObject("A");
  probeOn(a, "a");
  auto& b = rt.scene().createObject("B");
  probeOn(b, "b");
  ObjectRef aRef = a.ref();
  rt.scene().destroy(a);
  rt.scene().destroy(b, 1.0);
  EXPECT_TRUE(aRef);  // still there until the frame's end
  rt.frame();
  EXPECT_FALSE(aRef);
  EXPECT_EQ(rt.scene().find("A"), nullptr);
  // With the frame above this makes 59 frames of 1/60 s, about 0.983 s, so the 1 s delay has not
  // run out; the 60th frame ends it.
  rt.runFrames(58);
  EXPECT_NE(rt.scene().find("B"), nullptr);
  rt.frame();
  EXPECT_EQ(rt.scene().find("B"), nullptr);
  EXPECT_EQ(countOf(journal, "b.onDisable"), 1);
  EXPECT_EQ(countOf(journal, "b.onDestroy"), 1);
}

TEST_F(LifecycleTest, FindsSeeActiveObjectsInSceneOrder) {
  auto& x = rt.scene().createObject("X");
  x.setTag("Player");
  auto& y = rt.scene().createObject("Y");
  y.setTag("Player");
  auto& z = y.createChild("Z");
  EXPECT_EQ(rt.scene().findWithTag("Player"), &x);
  // An inactive object is passed over by find and findWithTag, while findPath still reaches it.
  x.setActive(false);
  EXPECT_EQ(rt.scene().findWithTag("Player"), &y);
  EXPECT_EQ(rt.scene().findWithTag("player"), nullptr) << "tags compare exactly";
  EXPECT_EQ(rt.scene().find("X"), nullptr);
  EXPECT_EQ(rt.scene().findPath("/X"), &x);
  EXPECT_EQ(rt.scene().findPath("/Y/Z"), &z);
  EXPECT_EQ(rt.scene().findPath("/Y/Q"), nullptr);
  EXPECT_EQ(z.path(), "/Y/Z");
}

// Finds and changes take turns here, so an answer kept from an earlier find would fail the test.
TEST_F(LifecycleTest, FindingByTagFollowsTagsAndTheTreeAsTheyChange) {
  auto& x = rt.scene().createObject("X");
  auto& y = rt.scene().createObject("Y");
  auto& z = y.createChild("Z");
  x.setTag("Player");
  EXPECT_EQ(rt.scene().findWithTag("Player"), &x);
  x.setTag("Enemy");  // a tag changed after a find
  z.setTag("Player");
  EXPECT_EQ(rt.scene().findWithTag("Player"), &z);
  EXPECT_EQ(rt.scene().findWithTag("Enemy"), &x);
  y.setActive(false);  // an inactive parent hides its children
  EXPECT_EQ(rt.scene().findWithTag("Player"), nullptr);
  y.setActive(true);
  auto made = rt.scene().createDetached("W");
  made->setTag("Player");  // tagged before it joins the scene
  auto& w = rt.scene().attach(std::move(made), &x);
  EXPECT_EQ(rt.scene().findWithTag("Player"), &w) << "under X, so before Z in scene order";
  rt.scene().destroy(x);
  EXPECT_EQ(rt.scene().findWithTag("Player"), &w) << "a child of an object about to go is still there";
  EXPECT_EQ(rt.scene().findWithTag("Enemy"), nullptr) << "nor is an object about to go";
  // X goes at this frame's end and takes its child W along, which leaves Z as the tagged object.
  rt.frame();
  EXPECT_EQ(rt.scene().findWithTag("Player"), &z);
  EXPECT_EQ(rt.scene().findWithTag("Enemy"), nullptr);
}

TEST_F(LifecycleTest, AFailingCallIsReportedWithWhereAndTheFrameGoesOn) {
  auto& p = probeOn(rt.scene().createObject("Hero"), "p");
  ObjectRef unset;
  // Using an unset reference fails inside update; the hook runs once, so two frames give one log
  // line, and the update still counts in both.
  p.onUpdateOnce = [&](Probe&) { unset->setActive(false); };
  rt.runFrames(2);
  ASSERT_EQ(rt.log().lines().size(), 1u);
  EXPECT_EQ(rt.log().lines()[0], "error: Probe on /Hero, in update: reference is not set");
  EXPECT_EQ(frameOf(journal, "p.lateUpdate"), 1);
  EXPECT_EQ(countOf(journal, "p.update"), 2);
}

}  // namespace
}  // namespace sky::test
