/*
 * Checks which contact calls colliders get, in which step and in which order. Recorders on the
 * objects write into one journal, which the tests read as a plain list, folded by one side of the
 * contact, or raw with step numbers. A contact is expected to run as one enter, then a stay for
 * each further step, then one exit, with both sides told in pairs. The tests then disturb that
 * course by stopping time, disabling or moving a party, pushing a contact into the queue by hand,
 * and destroying an object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/physics/ContactQueue.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace sky::test {
namespace {

// Consecutive repeats folded into one entry with a count: "Ball.stay:Pad x7".
std::vector<std::string> folded(const std::vector<std::string>& calls, const std::string& prefix) {
  // Calls without the prefix are skipped before the comparison, so the other side's entries do not
  // break up a run: Pad.stay, Ball.stay, Pad.stay, Ball.stay folded for "Ball." gives one entry
  // with x2.
  std::vector<std::string> out;
  std::string last;
  int repeats = 0;
  // With no repeats yet it adds nothing, which covers the first entry and a list without a match.
  auto flush = [&] {
    if (repeats == 1) out.push_back(last);
    if (repeats > 1) out.push_back(last + " x" + std::to_string(repeats));
  };
  for (const auto& c : calls) {
    if (c.rfind(prefix, 0) != 0) continue;
    if (c == last) {
      ++repeats;
      continue;
    }
    flush();
    last = c;
    repeats = 1;
  }
  // The last run has no follower to close it, so it is written out here.
  flush();
  return out;
}

int countOf(const std::vector<std::string>& calls, const std::string& what) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), what));
}

TEST(TriggerContactTest, ABodyFallingThroughATriggerIsToldEnterThenStaysThenExit) {
  PhysicsScene s;
  s.recorded(s.box("Pad", {0, 0, 0}, {4, 0.5f, 4}, true));
  auto& ball = s.recorded(s.ball("Ball", {0, 3, 0}));
  s.steps(100);

  const auto ballSide = folded(s.calls(), "Ball.");
  // Exactly three entries mean one unbroken contact; a gap or a second enter would give more.
  ASSERT_EQ(ballSide.size(), 3u) << ::testing::PrintToString(ballSide);
  EXPECT_EQ(ballSide[0], "Ball.enter:Pad");
  EXPECT_EQ(ballSide[1].rfind("Ball.stay:Pad x", 0), 0u) << ballSide[1];
  EXPECT_EQ(ballSide[2], "Ball.exit:Pad");
  // The ball overlaps the pad while its centre goes from y = 0.75 to -0.75, at roughly 7 to 9
  // units a second, which is about ten steps.
  EXPECT_GE(countOf(s.calls(), "Ball.stay:Pad"), 3) << "about 1.5 units of overlap at several units a second";
  // The trigger's side hears the same, call for call, first (it was enabled first).
  const auto calls = s.calls();
  for (std::size_t i = 0; i + 1 < calls.size(); i += 2) {
    EXPECT_EQ(calls[i].substr(0, 4), "Pad.");
    // "Pad." has 4 characters and "Ball." has 5, so both cuts leave just the call's name, such as
    // "enter", up to the colon.
    EXPECT_EQ(calls[i].substr(4, calls[i].find(':') - 4), calls[i + 1].substr(5, calls[i + 1].find(':') - 5));
  }
  EXPECT_LT(ball.transform().position().y, -3.0f) << "a trigger does not hold a body up";
}

TEST(TriggerContactTest, NothingIsToldOrMovedAtTimeScaleZeroAndTheContactGoesOnAfter) {
  PhysicsScene s;
  s.recorded(s.box("Pad", {0, 0, 0}, {4, 0.5f, 4}, true));
  auto& ball = s.recorded(s.ball("Ball", {0, 1.5f, 0}));
  while (countOf(s.calls(), "Ball.stay:Pad") == 0 && s.stepCount < 100) s.steps(1);
  // The loop steps one frame at a time and stops at the first stay, with 100 steps as a limit
  // should none come. So time is stopped in the middle of the contact.
  ASSERT_EQ(countOf(s.calls(), "Ball.stay:Pad"), 1);

  // The raw journal is kept, since its step numbers make the comparison stricter than the names
  // alone.
  const auto before = s.journal;
  const glm::vec3 where = ball.transform().position();
  s.rt.time().setTimeScale(0.0f);
  s.steps(100);
  EXPECT_EQ(s.journal, before);
  EXPECT_EQ(ball.transform().position(), where);

  s.rt.time().setTimeScale(1.0f);
  s.steps(100);
  const auto ballSide = folded(s.calls(), "Ball.");
  // Still a single enter: the pause must neither end the contact nor start a new one.
  ASSERT_EQ(ballSide.size(), 3u) << ::testing::PrintToString(ballSide);
  EXPECT_EQ(ballSide[2], "Ball.exit:Pad");
  // One stay came before the pause, so a second proves that the contact went on afterwards.
  EXPECT_GE(countOf(s.calls(), "Ball.stay:Pad"), 2);
}

// A ball held still inside a trigger; then one side of the contact goes away.
struct Ending {
  const char* name;
  // Takes one party out of the contact; undo must bring back exactly the state from before.
  std::function<void(SceneObject& pad, SceneObject& ball)> end;
  std::function<void(SceneObject& pad, SceneObject& ball)> undo;
};

class ContactEndingTest : public ::testing::TestWithParam<Ending> {};

TEST_P(ContactEndingTest, EndsWithAnExitToBothAndBeginsAgainWhenItComesBack) {
  PhysicsScene s;
  auto& pad = s.recorded(s.box("Pad", {0, 0, 0}, {2, 2, 2}, true));
  auto& ball = s.recorded(s.ball("Ball", {0, 0, 0}, 0.5f, 1.0f, false));
  s.steps(3);
  // Three steps give one enter and two stays, so a step that tells enter does not tell stay as
  // well.
  EXPECT_EQ(folded(s.calls(), "Ball."), (std::vector<std::string>{"Ball.enter:Pad", "Ball.stay:Pad x2"}));

  s.journal.clear();
  GetParam().end(pad, ball);
  s.steps(5);
  // One exit to each side over five steps, even to a party that has just been deactivated or
  // disabled.
  EXPECT_EQ(s.calls(), (std::vector<std::string>{"Pad.exit:Ball", "Ball.exit:Pad"}));
  // At most one is left here: the other party if one was switched off, or the pad alone if the
  // ball was moved away.
  EXPECT_TRUE(s.rt.physics()->overlapSphere({0, 0, 0}, 0.1f).size() <= 1u);

  s.journal.clear();
  GetParam().undo(pad, ball);
  s.steps(1);
  auto calls = s.calls();
  std::sort(calls.begin(), calls.end());  // which comes first follows who was enabled last
  EXPECT_EQ(calls, (std::vector<std::string>{"Ball.enter:Pad", "Pad.enter:Ball"}));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ContactEndingTest,
    ::testing::Values(
        Ending{"TriggerObjectDeactivated", [](SceneObject& pad, SceneObject&) { pad.setActive(false); },
               [](SceneObject& pad, SceneObject&) { pad.setActive(true); }},
        Ending{"BodyObjectDeactivated", [](SceneObject&, SceneObject& ball) { ball.setActive(false); },
               [](SceneObject&, SceneObject& ball) { ball.setActive(true); }},
        Ending{"TriggerColliderDisabled",
               [](SceneObject& pad, SceneObject&) { pad.getComponent<Collider>()->setEnabled(false); },
               [](SceneObject& pad, SceneObject&) { pad.getComponent<Collider>()->setEnabled(true); }},
        Ending{"MovedAwayByCode", [](SceneObject&, SceneObject& ball) { ball.transform().setPosition({10, 0, 0}); },
               [](SceneObject&, SceneObject& ball) { ball.transform().setPosition({0, 0, 0}); }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TriggerContactTest, TriggersSeeStaticCollidersMovedByCodeAndOtherTriggers) {
  PhysicsScene s;
  s.recorded(s.box("Zone", {0, 0, 0}, {2, 2, 2}, true));
  auto& post = s.recorded(s.sphere("Post", {5, 0, 0}, 0.5f));
  auto& sensor = s.recorded(s.sphere("Sensor", {-5, 0, 0}, 0.5f, true));
  s.box("Wall", {0, 0, 1.8f}, {1, 1, 1});  // static and solid, beside Zone
  s.steps(2);
  // Nothing touches Zone yet: Wall begins at z = 1.3, Zone ends at 1, and the spheres are 4 units
  // or more from its sides.
  EXPECT_TRUE(s.journal.empty());

  // With a radius of 0.5 the post now reaches to x = 0.3, well inside Zone's side at 1. Neither
  // party has a body, so the contact must come from the move alone.
  post.transform().setPosition({0.8f, 0, 0});
  sensor.transform().setPosition({-0.8f, 0, 0});
  s.steps(2);
  // Within a step both sides of one contact follow each other before the next contact's calls, and
  // all enters come a step before the stays.
  EXPECT_EQ(s.calls(), (std::vector<std::string>{"Zone.enter:Post", "Post.enter:Zone", "Zone.enter:Sensor",
                                                 "Sensor.enter:Zone", "Zone.stay:Post", "Post.stay:Zone",
                                                 "Zone.stay:Sensor", "Sensor.stay:Zone"}));
  s.journal.clear();
  post.transform().setPosition({0.3f, 0, 1.2f});  // in Wall now, and still in Zone
  // The post now reaches from z = 0.7 to 1.7, so it overlaps both Zone and Wall.
  s.steps(1);
  EXPECT_EQ(countOf(s.calls(), "Post.stay:Zone"), 1);
  EXPECT_EQ(countOf(s.calls(), "Post.hit:Wall"), 0) << "two static colliders have no collision";
}

TEST(TriggerContactTest, OneStepsCallsComeInTheOrderTheCollidersWereEnabledOnEveryRun) {
  auto run = [] {
    PhysicsScene s;
    // Made in one order, enabled in another: Gate last.
    auto& c = s.recorded(s.ball("C", {3, 0, 0}, 0.5f, 1.0f, false));
    auto& a = s.recorded(s.ball("A", {-3, 0, 0}, 0.5f, 1.0f, false));
    auto& b = s.recorded(s.ball("B", {0, 0, 3}, 0.5f, 1.0f, false));
    s.recorded(s.box("Gate", {0, 0, 0}, {1, 1, 1}, true));
    // The balls stand 3 units out and fly to the centre at 6 units a second. At equal distance and
    // speed they reach the gate in the same step, which puts their calls in one step to be
    // ordered.
    for (SceneObject* o : {&c, &a, &b}) o->getComponent<RigidBody>()->velocity = -o->transform().position() * 2.0f;
    s.steps(30);
    return s.journal;
  };
  const auto first = run();
  ASSERT_FALSE(first.empty());
  // The step number of the first entry picks out the calls of that step, whichever one it is.
  const std::string firstAt = first.front().substr(first.front().rfind('@'));
  std::vector<std::string> firstStep;
  for (const auto& e : first)
    if (e.substr(e.rfind('@')) == firstAt) firstStep.push_back(e.substr(0, e.rfind('@')));
  EXPECT_EQ(firstStep, (std::vector<std::string>{"C.enter:Gate", "Gate.enter:C", "A.enter:Gate", "Gate.enter:A",
                                                 "B.enter:Gate", "Gate.enter:B"}));
  // The raw journals are compared, so the second run must match in step numbers as well as in
  // order.
  EXPECT_EQ(run(), first);
}

TEST(TriggerContactTest, InjectedContactsArriveBesideRealOnes) {
  PhysicsScene s;
  s.recorded(s.box("Pad", {0, 0, 0}, {2, 2, 2}, true));
  s.recorded(s.ball("Ball", {0, 0, 0}, 0.5f, 1.0f, false));
  auto& far = s.recorded(s.sphere("Far", {50, 0, 0}, 0.5f, true));
  s.steps(1);
  s.journal.clear();
  // Far is 50 units away, so physics has no such contact itself. The pushed enter reaches both
  // sides in the next step, ahead of the stays found by physics.
  s.rt.contacts().push(ContactKind::TriggerEnter, *far.getComponent<Collider>(),
                       *s.rt.scene().find("Pad")->getComponent<Collider>());
  s.steps(1);
  EXPECT_EQ(s.calls(), (std::vector<std::string>{"Far.enter:Pad", "Pad.enter:Far", "Pad.stay:Ball", "Ball.stay:Pad"}));
  s.journal.clear();
  s.steps(1);
  EXPECT_EQ(s.calls(), (std::vector<std::string>{"Pad.stay:Ball", "Ball.stay:Pad"})) << "no exit for a contact physics never had";
}

TEST(TriggerContactTest, InstantiatedAndDestroyedObjectsComeAndLeaveTheWorld) {
  PhysicsScene s;
  s.recorded(s.box("Pad", {0, 0, 0}, {2, 2, 2}, true));
  // The template keeps a reference to s and its recorder gets pointers into it, so the template
  // must not be used after the scene is gone.
  Template crate("Crate", [&s](Scene& scene) {
    auto tree = scene.createDetached("Crate");
    tree->addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    tree->addComponent<RigidBody>().useGravity = false;
    auto& r = tree->addComponent<ContactRecorder>();
    r.journal = &s.journal;
    r.steps = &s.stepCount;
    return tree;
  });
  // The crate joins a world that is already running and half a unit off centre, well within the
  // pad.
  auto& made = s.rt.scene().instantiate(crate, {0.5f, 0, 0}, glm::quat(1, 0, 0, 0));
  s.steps(2);
  EXPECT_EQ(s.calls(), (std::vector<std::string>{"Pad.enter:Crate", "Crate.enter:Pad", "Pad.stay:Crate",
                                                 "Crate.stay:Pad"}));
  // Two means that both the pad and the crate are found at this point.
  ASSERT_EQ(s.rt.physics()->overlapSphere({0.5f, 0, 0}, 0.1f).size(), 2u);

  s.journal.clear();
  s.rt.scene().destroy(made);
  s.steps(1);  // gone at the end of this frame
  // The crate still takes part in the step of the frame in which it was destroyed, so one more
  // stay reaches both sides.
  EXPECT_EQ(s.calls(), (std::vector<std::string>{"Pad.stay:Crate", "Crate.stay:Pad"}));
  s.journal.clear();
  s.steps(3);
  // A destroyed party's contacts are dropped (the queue's rule), so nobody hears of it again.
  EXPECT_TRUE(s.journal.empty()) << ::testing::PrintToString(s.journal);
  // Only the pad is left, so the crate's collider went out of the world together with its object.
  EXPECT_EQ(s.rt.physics()->overlapSphere({0.5f, 0, 0}, 0.1f).size(), 1u);
}

}  // namespace
}  // namespace sky::test
