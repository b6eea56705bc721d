/*
 * Posts closures to a Runtime, steps frames and checks when each closure runs. A throwing closure
 * must cost one log line and nothing more: neither the next event nor the components' updates.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "tests/support/Probe.h"

namespace sky::test {
namespace {

struct PostedEventTest : ::testing::Test {
  PostedEventTest() {
    rt.log().setEcho(false);
    probe = &rt.scene().createObject("Hero").addComponent<Probe>();
  }
  Runtime rt;
  Probe* probe;
};

TEST_F(PostedEventTest, AFailingEventIsLoggedWhereKnownRunsOnceAndTheRestOfTheFrameGoesOn) {
  struct Case {
    bool withComponent;
    const char* logged;
  };
  for (const Case& c : {Case{true, "error: Probe on /Hero, in posted event: boom"},
                        Case{false, "error: in a posted event: boom"}}) {
    SCOPED_TRACE(c.logged);
    rt.log().clear();
    int failing = 0, after = 0;
    const Ref<Component> from = c.withComponent ? probe->ref() : Ref<Component>();
    rt.post([&failing] { ++failing; throw std::runtime_error("boom"); }, from);
    rt.post([&after] { ++after; });
    // The fixture's probe serves both passes of the loop, so hits is 1 when the second case
    // starts; the check compares with this value instead of with zero.
    const int updatesBefore = probe->hits;
    probe->onUpdateOnce = [](Probe& p) { ++p.hits; };
    rt.frame();
    EXPECT_EQ(rt.log().lines(), std::vector<std::string>{c.logged});
    EXPECT_EQ(after, 1) << "the next event still ran";
    EXPECT_EQ(probe->hits, updatesBefore + 1) << "the frame went on";
    // Further frames would show an event that is kept and run again, whether it threw or not.
    rt.runFrames(4);
    EXPECT_EQ(failing, 1);
    EXPECT_EQ(after, 1);
  }
}

TEST_F(PostedEventTest, AnEventPostedByAnEventRunsInTheNextFrame) {
  std::vector<std::uint64_t> ranIn;
  rt.post([&] {
    ranIn.push_back(rt.frameCount());
    rt.post([&] { ranIn.push_back(rt.frameCount()); });
  });
  // Four frames where two would do: an event run twice would add a third entry.
  rt.runFrames(4);
  EXPECT_EQ(ranIn, (std::vector<std::uint64_t>{1, 2}));
}

}  // namespace
}  // namespace sky::test
