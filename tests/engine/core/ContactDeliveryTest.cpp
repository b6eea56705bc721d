/*
 * Pushes trigger contacts into the runtime's queue by hand and checks who is told, in what order
 * and when. Each contact names two colliders, and the probes beside them write what they hear into
 * a shared journal, from which contacts() picks the trigger entries. Nothing reaches a probe until
 * a frame holds a fixed step, so frame lengths decide the outcome: 0.02 s brings a step, 0.01 s
 * alone does not.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/ContactQueue.h"
#include "tests/support/Probe.h"

namespace sky::test {
namespace {

struct ContactDeliveryTest : ::testing::Test {
  ContactDeliveryTest() {
    rt.log().setEcho(false);
    for (auto [name, probe] : {std::pair{"A", &a}, std::pair{"B", &b}}) {
      auto tree = rt.scene().createDetached(name);
      *probe = &tree->addComponent<Probe>();
      (*probe)->journal = &journal;
      (*probe)->label = name;
      tree->addComponent<SphereCollider>();
      rt.scene().attach(std::move(tree));
    }
    journal.clear();
  }
  Collider& collider(Probe* p) { return *p->object().getComponent<Collider>(); }
  std::vector<std::string> contacts() {
    std::vector<std::string> out;
    for (const auto& e : journal)
      if (e.find(".trigger") != std::string::npos) out.push_back(e);
    return out;
  }

  std::vector<std::string> journal;
  Runtime rt;
  Probe* a = nullptr;
  Probe* b = nullptr;
};

TEST_F(ContactDeliveryTest, BothPartiesAreToldInTheNextFixedStepInOrder) {
  // Contacts go out in the order pushed, and within one the first collider's side hears first: A,
  // B, then B, A.
  rt.contacts().push(ContactKind::TriggerEnter, collider(a), collider(b));
  rt.contacts().push(ContactKind::TriggerStay, collider(b), collider(a));
  rt.frame(0.02);
  EXPECT_EQ(contacts(), (std::vector<std::string>{"A.triggerEnter@1", "B.triggerEnter@1", "B.triggerStay@1",
                                                  "A.triggerStay@1"}));
}

TEST_F(ContactDeliveryTest, NothingIsToldAtTimeScaleZeroUntilTimeRuns) {
  rt.time().setTimeScale(0.0f);
  rt.contacts().push(ContactKind::TriggerEnter, collider(a), collider(b));
  // A full second of frames, 50 times 0.02 s, yet no game time passes and the contact stays
  // queued.
  rt.runFrames(50, 0.02);
  EXPECT_TRUE(contacts().empty());
  rt.time().setTimeScale(1.0f);
  rt.frame(0.02);
  EXPECT_EQ(contacts().size(), 2u);
}

TEST_F(ContactDeliveryTest, InactiveOrDestroyedPartiesGetNoEnterButAnExitStillArrives) {
  b->object().setActive(false);
  rt.contacts().push(ContactKind::TriggerEnter, collider(a), collider(b));
  rt.contacts().push(ContactKind::TriggerExit, collider(a), collider(b));
  rt.frame(0.02);
  EXPECT_EQ(contacts(), (std::vector<std::string>{"A.triggerEnter@1", "A.triggerExit@1", "B.triggerExit@1"}));

  journal.clear();
  rt.contacts().push(ContactKind::TriggerEnter, collider(a), collider(b));
  rt.scene().destroy(b->object());
  rt.frame(0.01);  // no fixed step in this frame; B is gone at its end
  // Brings the total to 0.02 s and so a fixed step; A is still alive but hears nothing either.
  rt.frame(0.01);
  EXPECT_TRUE(contacts().empty()) << "a contact whose party was destroyed is dropped";
}

}  // namespace
}  // namespace sky::test
