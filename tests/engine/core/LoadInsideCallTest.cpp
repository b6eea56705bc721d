// Code running inside a call must not free what the walk around it is on: from every kind of
// call, a scene load becomes a request carried out at the frame's end, and a frame is refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

namespace sky::test {
namespace {

// What the switcher saw; kept outside it, since it goes with its scene.
struct Record {
  // Instead of loading: destroy the object after the switcher (its update would run after the
  // switcher's in the same walk) and run a frame.
  bool frameInstead = false;
  std::uint64_t framesRunInside = 0;
  bool laterStillThere = false;
  std::optional<SceneLoad> asked;  // what loadNow said
  std::string sceneAfterAsking;    // which scene the code after it still ran in
  bool resumedAfterLoad = false;
};

class SceneSwitcher : public Component {
  SKY_COMPONENT(SceneSwitcher)
 public:
  Record* record = nullptr;
  std::function<void(SceneSwitcher&)> onUpdateOnce;
  std::function<void(SceneSwitcher&)> onAwake;

  void switchNow() {
    if (record->frameInstead) {
      SceneObject* later = scene().findPath("/Later");
      scene().destroy(*later);
      const std::uint64_t before = runtime().frameCount();
      runtime().frame();
      record->framesRunInside = runtime().frameCount() - before;
      record->laterStillThere = scene().findPath("/Later") != nullptr;
      record->asked = SceneLoad{};
      return;
    }
    record->asked = runtime().loadNow("B");
    record->sceneAfterAsking = runtime().scene().name();
  }
  TimedSequence switchMidSequence() {
    co_await wait(0.1);
    switchNow();
    co_await wait(0.1);
    record->resumedAfterLoad = true;  // never: the scene that owned this sequence is gone
  }
  void awake() override {
    if (onAwake) onAwake(*this);
  }
  void update() override {
    if (onUpdateOnce) std::exchange(onUpdateOnce, nullptr)(*this);
  }
};

SKY_DESCRIBE(SceneSwitcher, d) { d.handler("switchNow", &SceneSwitcher::switchNow); }

// Something the update walk visits after the switcher.
class Ticker : public Component {
  SKY_COMPONENT(Ticker)
 public:
  int ticks = 0;
  void update() override { ++ticks; }
};

SKY_DESCRIBE(Ticker, d) { (void)d; }

struct Case {
  const char* name;
  // Arranges for switchNow to run from inside some call of the switcher in scene "A".
  std::function<void(Runtime&, SceneSwitcher&)> arrange;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"PerFrameCall", [](Runtime&, SceneSwitcher& s) { s.onUpdateOnce = [](SceneSwitcher& self) { self.switchNow(); }; }},
    {"TimedSequence", [](Runtime&, SceneSwitcher& s) { s.switchMidSequence(); }},
    {"DelayedCall", [](Runtime&, SceneSwitcher& s) { s.invoke("switchNow", 0.1); }},
    {"PostedEvent", [](Runtime& rt, SceneSwitcher& s) { rt.post([ref = s.refAs<SceneSwitcher>()] { ref->switchNow(); }); }},
    {"ButtonHandler",
     [](Runtime& rt, SceneSwitcher& s) {
       auto& button = s.object().addComponent<Button>();
       button.onClick.push_back({"/Switcher", "SceneSwitcher", "switchNow", {}, s.ref()});
       rt.post([ref = button.refAs<Button>()] { ref->click(); }, button.ref());
     }},
    {"HandlerCalledBetweenFrames", [](Runtime& rt, SceneSwitcher& s) { rt.callHandler(s, "switchNow"); }},
};

class LoadInsideCallTest : public ::testing::TestWithParam<Case> {
 protected:
  LoadInsideCallTest() {
    rt.log().setEcho(false);
    rt.scenes().addBuilder("A", [this](Scene& s) {
      s.createObject("Switcher").addComponent<SceneSwitcher>().record = &record;
      s.createObject("Later").addComponent<Ticker>();
    });
    rt.scenes().addBuilder("B", [](Scene&) {});
  }
  Record record;
  Runtime rt;
};

TEST_P(LoadInsideCallTest, BecomesARequestCarriedOutAtTheFrameEnd) {
  ASSERT_TRUE(rt.loadNow("A").loaded());
  auto* switcher = rt.scene().findPath("/Switcher")->getComponent<SceneSwitcher>();
  const Ref<SceneSwitcher> ref = switcher->refAs<SceneSwitcher>();
  GetParam().arrange(rt, *switcher);

  for (int i = 0; i < 30 && !record.asked; ++i) rt.frame();
  ASSERT_TRUE(record.asked) << "the arranged call never ran";
  EXPECT_EQ(record.asked->state, SceneLoad::State::Requested);
  EXPECT_EQ(record.sceneAfterAsking, "A") << "the code after loadNow ran on the old scene";

  if (rt.scene().name() == "A") rt.frame();  // asked between frames: the next frame's end
  EXPECT_EQ(rt.scene().name(), "B");
  EXPECT_FALSE(ref) << "the old scene's component is gone";
  ASSERT_TRUE(rt.lastLoad());
  EXPECT_TRUE(rt.lastLoad()->loaded());
  EXPECT_EQ(rt.lastLoad()->scene, "B");
  EXPECT_EQ(rt.lastLoad()->frame, rt.frameCount());

  rt.runFrames(30);  // the sequence case's second wait would fall due here
  EXPECT_FALSE(record.resumedAfterLoad);
  EXPECT_EQ(rt.scheduler().liveSequences(), 0u);
  EXPECT_TRUE(rt.log().lines().empty()) << rt.log().lines().front();
}

TEST_P(LoadInsideCallTest, AFrameIsRefusedAndNothingOfItRuns) {
  record.frameInstead = true;
  ASSERT_TRUE(rt.loadNow("A").loaded());
  GetParam().arrange(rt, *rt.scene().findPath("/Switcher")->getComponent<SceneSwitcher>());

  for (int i = 0; i < 30 && !record.asked; ++i) rt.frame();
  ASSERT_TRUE(record.asked) << "the arranged call never ran";
  EXPECT_EQ(record.framesRunInside, 0u);
  EXPECT_TRUE(record.laterStillThere) << "destroyed before the frame's end";
  ASSERT_EQ(rt.log().lines().size(), 1u);
  EXPECT_EQ(rt.log().lines()[0], "error: a frame was asked for from inside a frame or a component call; it was not run");

  rt.frame();  // the frame the call ran in (or, between frames, the next one) destroys it
  EXPECT_EQ(rt.scene().findPath("/Later"), nullptr);
  EXPECT_EQ(rt.scene().name(), "A");
}

// The scene's lifecycle is the runtime's alone: no component can reach it.
template <class S>
concept ReachesLifecycle = requires(S& s) { s.flushDestroyed(); } || requires(S& s) { s.teardown(); } ||
                           requires(S& s) { s.runStarts(); } || requires(S& s) { s.goLive(); };
static_assert(!ReachesLifecycle<Scene>);

INSTANTIATE_TEST_SUITE_P(Calls, LoadInsideCallTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

TEST(LoadNowTest, AnAwakeDuringALoadAsksForTheNextSceneAtTheFirstFrameEnd) {
  Record record;
  Runtime rt;
  rt.log().setEcho(false);
  rt.scenes().addBuilder("A", [&record](Scene& s) {
    auto& switcher = s.createObject("Switcher").addComponent<SceneSwitcher>();
    switcher.record = &record;
    switcher.onAwake = [](SceneSwitcher& self) { self.switchNow(); };
  });
  rt.scenes().addBuilder("B", [](Scene&) {});
  // The scene is built first; its awake calls come when it goes live, inside the load.
  EXPECT_TRUE(rt.loadNow("A").loaded());
  ASSERT_TRUE(record.asked);
  EXPECT_EQ(record.asked->state, SceneLoad::State::Requested);
  EXPECT_EQ(rt.scene().name(), "A");
  rt.frame();
  EXPECT_EQ(rt.scene().name(), "B");
}

TEST(LoadNowTest, AFailedLoadSaysWhyAndKeepsTheScene) {
  Runtime rt;
  rt.log().setEcho(false);
  rt.scenes().addBuilder("A", [](Scene& s) { s.createObject("Kept"); });
  ASSERT_TRUE(rt.loadNow("A"));
  const SceneLoad result = rt.loadNow("Nowhere");
  EXPECT_TRUE(result.failed());
  EXPECT_FALSE(result);
  EXPECT_EQ(result.error, "no scene called \"Nowhere\"");
  EXPECT_EQ(rt.scene().name(), "A");
  EXPECT_NE(rt.scene().findPath("/Kept"), nullptr);
  ASSERT_TRUE(rt.lastLoad());
  EXPECT_EQ(rt.lastLoad()->error, result.error);

  rt.scenes().load("Nowhere");  // as a request, the outcome is the same, at the frame's end
  rt.frame();
  EXPECT_TRUE(rt.lastLoad()->failed());
  EXPECT_EQ(rt.lastLoad()->frame, 1u);
}

}  // namespace
}  // namespace sky::test
