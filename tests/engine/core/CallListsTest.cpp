// Each walk visits only the components whose class overrides its call, and start calls come
// from a pending list: what a component gets, and when, is the same as walking everything.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "tests/support/Probe.h"

namespace sky::test {
namespace {

std::vector<std::string>* gJournal = nullptr;

// An override inherited from a base between the class and Component, and one kept private.
class Ticking : public Component {
 public:
  void update() override { gJournal->push_back(type().name() + ".update"); }
};
class InheritsUpdate : public Ticking {
  SKY_COMPONENT(InheritsUpdate)
};
class PrivateLateUpdate : public Component {
  SKY_COMPONENT(PrivateLateUpdate)
  void lateUpdate() override { gJournal->push_back("PrivateLateUpdate.lateUpdate"); }
};
// A described class whose update can fail, and a subclass without a description of its own:
// it shares its base's type, but its own override is the one that must run.
class Counting : public Component {
  SKY_COMPONENT(Counting)
 public:
  bool fail = false;
  void update() override {
    if (fail) throw std::runtime_error("counting failed");
    gJournal->push_back(object().name() + ".update");
  }
};
class CountingTwice : public Counting {
 public:
  void update() override { gJournal->push_back(object().name() + ".update twice"); }
};

}  // namespace

SKY_DESCRIBE(InheritsUpdate, d) { (void)d; }
SKY_DESCRIBE(PrivateLateUpdate, d) { (void)d; }
SKY_DESCRIBE(Counting, d) { (void)d; }

namespace {

struct CallListsTest : ::testing::Test {
  CallListsTest() {
    rt.log().setEcho(false);
    gJournal = &journal;
  }
  ~CallListsTest() override { gJournal = nullptr; }
  Probe& probe(const std::string& label, SceneObject* parent = nullptr) {
    auto& p = rt.scene().createObject(label, parent).addComponent<Probe>();
    p.journal = &journal;
    p.label = label;
    return p;
  }
  std::vector<std::string> journal;
  Runtime rt;
};

TEST_F(CallListsTest, TheCallsAClassOverridesAreFoundThroughBasesAndPrivateOverrides) {
  struct Case {
    const ComponentType& type;
    unsigned calls;
  };
  for (const Case& c : {Case{InheritsUpdate::staticType(), calls::Update},
                        Case{PrivateLateUpdate::staticType(), calls::LateUpdate},
                        Case{Probe::staticType(), calls::All}}) {
    EXPECT_EQ(c.type.calls(), c.calls) << c.type.name();
  }
  rt.scene().createObject("A").addComponent<InheritsUpdate>();
  rt.scene().createObject("B").addComponent<PrivateLateUpdate>();
  rt.runFrames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"InheritsUpdate.update", "PrivateLateUpdate.lateUpdate",
                                               "InheritsUpdate.update", "PrivateLateUpdate.lateUpdate"}));
}

TEST_F(CallListsTest, OneClassRunsInSceneOrderWithSubclassOverridesAndFailuresInPlace) {
  rt.scene().createObject("A").addComponent<Counting>();
  rt.scene().createObject("B").addComponent<Counting>().fail = true;
  rt.scene().createObject("C").addComponent(std::unique_ptr<Component>(new CountingTwice()));
  rt.scene().createObject("D").addComponent<Counting>();
  rt.runFrames(2);
  const std::vector<std::string> frame{"A.update", "C.update twice", "D.update"};
  std::vector<std::string> both = frame;
  both.insert(both.end(), frame.begin(), frame.end());
  EXPECT_EQ(journal, both);
  EXPECT_EQ(rt.log().lines(), (std::vector<std::string>(2, "error: Counting on /B, in update: counting failed")));
}

TEST_F(CallListsTest, AStartEnablesLaterComponentsForThisStepAndEarlierOnesForTheNext) {
  Probe& early = probe("early");
  Probe& starter = probe("starter");
  Probe& late = probe("late");
  early.setEnabled(false);
  late.setEnabled(false);
  starter.onStart = [&](Probe&) {
    early.setEnabled(true);
    late.setEnabled(true);
  };
  rt.frame();
  EXPECT_EQ(frameOf(journal, "starter.start"), 1);
  EXPECT_EQ(frameOf(journal, "late.start"), 1) << "after the starter in scene order: the same step";
  EXPECT_EQ(frameOf(journal, "early.start"), -1) << "before it: already passed";
  rt.frame();
  EXPECT_EQ(frameOf(journal, "early.start"), 2);
}

TEST_F(CallListsTest, APendingStartWaitsOutADisableAndIsDroppedWithItsObject) {
  Probe& paused = probe("paused");
  paused.setEnabled(false);
  Probe& maker = probe("maker");
  maker.onUpdateOnce = [this](Probe& self) {
    // Made and destroyed in one frame: it was waiting for its start when it went.
    Probe& doomed = probe("doomed");
    self.scene().destroy(doomed.object());
  };
  rt.runFrames(3);
  EXPECT_EQ(countOf(journal, "doomed.onDestroy"), 1);
  EXPECT_EQ(countOf(journal, "doomed.start"), 0);
  EXPECT_EQ(countOf(journal, "paused.start"), 0);
  paused.setEnabled(true);
  rt.frame();
  EXPECT_EQ(frameOf(journal, "paused.start"), 4);
  EXPECT_EQ(countOf(journal, "paused.update"), 1);
}

}  // namespace
}  // namespace sky::test
