/*
 * Starts sequences and delayed calls on a Probe, steps frames of 1/60 s and reads from the journal
 * when, or whether, each one resumed. The first tests pin the exact frame in which a wait falls
 * due, on the game clock and on the unscaled one. The others end the owner by deactivating,
 * destroying or freeing it, and expect its waits to go with it, which the scheduler's count of
 * live sequences confirms.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "tests/support/Probe.h"

namespace sky::test {
namespace {

struct TimedSequenceTest : ::testing::Test {
  TimedSequenceTest() {
    rt.log().setEcho(false);
    probe = &rt.scene().createObject("Hero").addComponent<Probe>();
    probe->journal = &journal;
    probe->label = "p";
  }
  std::vector<std::string> journal;  // outlives the runtime, which still reports into it
  Runtime rt;
  // Owned by the scene inside rt; the fixture only points at it.
  Probe* probe;
};

TEST_F(TimedSequenceTest, StartRunsUpToTheFirstWaitInsideTheCaller) {
  probe->waitThenNote("s", 1.0);
  // No frame has run yet, so this entry can only have been written inside the waitThenNote call.
  EXPECT_EQ(journal.back(), "p.seq:s:begin@0");
  EXPECT_EQ(probe->runningSequences(), 1u);
}

TEST_F(TimedSequenceTest, WaitResumesInTheFirstFrameItIsDueAndNotBefore) {
  // 2 s at 1/60 s a frame: due in frame 120 exactly, whatever rounding the sum of frames has.
  rt.frame();  // frame 1: game time 1/60
  // Started at 1/60 s, the wait is due at 121/60 s, which is frame 121. The 119 frames below stop
  // at frame 120, one short of it.
  probe->waitThenNote("two", 2.0);
  rt.runFrames(119);
  EXPECT_EQ(countOf(journal, "p.seq:two:1"), 0) << "resumed early";
  rt.frame();
  EXPECT_EQ(frameOf(journal, "p.seq:two:1"), 121);
  EXPECT_EQ(probe->runningSequences(), 0u);
}

TEST_F(TimedSequenceTest, ZeroWaitNeverResumesInTheFrameItStarted) {
  // Started from inside the update of frame 1, the wait is due at once, yet it has to hold until
  // frame 2.
  probe->onUpdateOnce = [](Probe& p) { p.waitThenNote("zero", 0.0); };
  rt.frame();
  EXPECT_EQ(countOf(journal, "p.seq:zero:1"), 0);
  rt.frame();
  EXPECT_EQ(frameOf(journal, "p.seq:zero:1"), 2);
}

TEST_F(TimedSequenceTest, TimeScaleZeroFreezesWaitsAndDelayedCallsButNotFrames) {
  probe->waitThenNote("w", 0.5);
  probe->invoke("hit", 0.5);
  rt.frame();
  rt.time().setTimeScale(0.0f);
  rt.runFrames(600);  // ten seconds of frames, no game time
  EXPECT_EQ(countOf(journal, "p.seq:w:1"), 0);
  EXPECT_EQ(probe->hits, 0);
  EXPECT_GE(static_cast<int>(matching(journal, "p.update").size()), 600);

  rt.time().setTimeScale(1.0f);
  // The wait began at time zero and one frame had passed before the freeze, so 29 more make the 30
  // frames of 0.5 s. The 600 frozen ones count for nothing.
  rt.runFrames(29);
  EXPECT_EQ(countOf(journal, "p.seq:w:1"), 1);
  EXPECT_EQ(probe->hits, 1);
}

TEST_F(TimedSequenceTest, AWaitStartedWhileFrozenFollowsOnlyAfterTimeRuns) {
  // The freeze-then-wait shape: a sequence sets the scale to 0 and then waits.
  rt.time().setTimeScale(0.0f);
  probe->waitThenNote("frozen", 2.0);
  rt.runFrames(300);
  EXPECT_EQ(countOf(journal, "p.seq:frozen:1"), 0);
  rt.time().setTimeScale(1.0f);
  // No game time had passed when the wait began, so its 2 s need 120 running frames: 119 are too
  // few and the next one is enough.
  rt.runFrames(119);
  EXPECT_EQ(countOf(journal, "p.seq:frozen:1"), 0);
  rt.frame();
  EXPECT_EQ(countOf(journal, "p.seq:frozen:1"), 1);
}

TEST_F(TimedSequenceTest, AnUnscaledWaitRunsOnThroughAFreezeAndItsObjectStillEndsIt) {
  rt.frame();
  probe->waitGameThenUnscaled("u", 1.0);
  // The game-time wait starts in frame 1 and ends in frame 61. The unscaled second starts there
  // and ends in frame 121, hence 59 frames and then one more below.
  rt.runFrames(60);
  ASSERT_EQ(countOf(journal, "p.seq:u:game"), 1);
  rt.time().setTimeScale(0.0f);  // frozen after the game-time wait: only the unscaled one runs
  rt.runFrames(59);
  EXPECT_EQ(countOf(journal, "p.seq:u:unscaled"), 0) << "resumed early";
  rt.frame();
  EXPECT_EQ(countOf(journal, "p.seq:u:unscaled"), 1);

  // Deactivated while waiting on the player's clock: it ends like any other wait.
  rt.time().setTimeScale(1.0f);
  probe->waitGameThenUnscaled("w", 0.5);
  // The 0.5 s game wait takes 30 frames; one more puts the sequence well inside its unscaled wait.
  rt.runFrames(31);
  ASSERT_EQ(countOf(journal, "p.seq:w:game"), 1);
  // Off and on again with no frame between: the sequence has to end at the deactivation itself, as
  // a check made in the next frame would find the object active.
  probe->object().setActive(false);
  probe->object().setActive(true);
  rt.runFrames(60);
  EXPECT_EQ(countOf(journal, "p.seq:w:unscaled"), 0);
  EXPECT_EQ(probe->runningSequences(), 0u);
}

TEST_F(TimedSequenceTest, DeactivatingTheObjectOrAParentEndsItsSequences) {
  auto& parent = rt.scene().createObject("Parent");
  auto& child = parent.createChild("Child");
  auto& inner = child.addComponent<Probe>();
  inner.journal = &journal;
  inner.label = "c";
  inner.waitThenNote("c", 0.1);
  probe->waitThenNote("p", 0.1);

  // Only the parent is switched off, so inner loses its sequence through the object above it.
  parent.setActive(false);
  probe->object().setActive(false);
  EXPECT_EQ(inner.runningSequences(), 0u);
  EXPECT_EQ(probe->runningSequences(), 0u);
  rt.runFrames(30);
  // Switching the objects on again must not bring back a sequence that has ended.
  parent.setActive(true);
  probe->object().setActive(true);
  rt.runFrames(30);
  EXPECT_EQ(countOf(journal, "c.seq:c:1"), 0);
  EXPECT_EQ(countOf(journal, "p.seq:p:1"), 0);
  EXPECT_EQ(rt.scheduler().liveSequences(), 0u);
}

TEST_F(TimedSequenceTest, ASequenceThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
  probe->hideSelfThenNote();
  rt.runFrames(10);
  // The sequence is running when it hides its object, so it carries on to its next wait; only what
  // follows that wait is dropped.
  EXPECT_EQ(countOf(journal, "p.seq:self:after-hide"), 1);
  EXPECT_EQ(probe->runningSequences(), 0u);
  probe->object().setActive(true);
  rt.runFrames(30);
  EXPECT_EQ(countOf(journal, "p.seq:self:never"), 0);
  EXPECT_EQ(rt.scheduler().liveSequences(), 0u);
}

TEST_F(TimedSequenceTest, DestroyingAComponentDropsItsDelayedCallsAndSequences) {
  auto& other = rt.scene().createObject("Other");
  auto& doomed = other.addComponent<Probe>();
  doomed.journal = &journal;
  doomed.label = "d";
  doomed.invoke("hitWith", 0.1);  // would fail loudly if it ran with no argument
  doomed.waitThenNote("d", 0.1);
  rt.scene().destroy(other);
  rt.runFrames(30);
  EXPECT_EQ(countOf(journal, "d.seq:d:1"), 0);
  EXPECT_EQ(countOf(journal, "d.onDestroy"), 1);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(rt.log().lines().empty()) << rt.log().lines().front();
}

TEST_F(TimedSequenceTest, RunsOfOneSequenceAreIndependent) {
  probe->waitThenNote("r", 1.0);
  // The first run is due in frame 60 and the second, started after frame 30, in frame 90. The
  // checks fall at frames 61 and 91, just after each.
  rt.runFrames(30);
  probe->waitThenNote("r", 1.0);
  rt.runFrames(31);
  EXPECT_EQ(countOf(journal, "p.seq:r:1"), 1);
  rt.runFrames(30);
  EXPECT_EQ(countOf(journal, "p.seq:r:1"), 2);
}

TEST_F(TimedSequenceTest, DelayedCallRunsTheNamedHandlerWhenDue) {
  probe->invoke("hit", 1.0);
  rt.runFrames(59);
  EXPECT_EQ(probe->hits, 0);
  rt.frame();
  EXPECT_EQ(probe->hits, 1);
}

TEST_F(TimedSequenceTest, DelayedCallToAnUnknownHandlerIsReported) {
  probe->invoke("nosuch", 0.0);
  rt.runFrames(2);
  // Exactly one line after two frames: the call is reported and dropped, not tried again in the
  // next frame.
  ASSERT_EQ(rt.log().lines().size(), 1u);
  EXPECT_NE(rt.log().lines()[0].find("nosuch"), std::string::npos);
  EXPECT_NE(rt.log().lines()[0].find("/Hero"), std::string::npos);
}

// A component that goes without being destroyed by the scene (its tree never attached, freed
// by its holder) takes its waiting sequence with it: nothing resumes a freed coroutine later.
TEST_F(TimedSequenceTest, AFreedDetachedTreeTakesItsWaitingSequencesWithIt) {
  auto tree = rt.scene().createDetached("Loose");
  auto& loose = tree->addComponent<Probe>();
  loose.journal = &journal;
  loose.label = "loose";
  loose.waitThenNote("s", 0.1);
  ASSERT_EQ(rt.scheduler().liveSequences(), 1u);
  // Frees the objects directly, without the scene's destroy. The count must drop at once, before
  // any frame could resume a coroutine whose component is gone.
  tree.reset();
  EXPECT_EQ(rt.scheduler().liveSequences(), 0u);
  rt.runFrames(30);
  EXPECT_EQ(countOf(journal, "loose.seq:s:1"), 0);
}

}  // namespace
}  // namespace sky::test
