/*
 * Tests effects by asking for their shapes at chosen moments and looking at the resulting draw
 * list; nothing is rendered. Two times are in play: the runtime's clock, which sets when an effect
 * was enabled, and the time passed to emit, which a test may choose freely. That lets a test look
 * minutes ahead without running a frame. Particles and beams stand for light, while smoke has its
 * own list because it covers what is behind it.
 */
#include "engine/render/Effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Runtime.h"

namespace sky {
namespace {

class EffectTest : public ::testing::Test {
 protected:
  EffectTest() { rt.log().setEcho(false); }

  // An effect of that kind on an object at (0, 2, 0), enabled now.
  Effect& make(const std::string& kind) {
    auto& o = rt.scene().createObject(kind);
    o.transform().setLocalPosition({0, 2, 0});
    // The object is off while the effect is set up, so turning it on below is the moment of
    // enabling, with kind, size and times already in place.
    o.setActive(false);
    auto& e = o.addComponent<Effect>();
    e.kind = kind;
    e.size = 2.0f;
    e.lifetime = 1.0f;
    e.length = 6.0f;
    o.setActive(true);
    return e;
  }

  // Each call fills a new list, so the result holds the shapes of that one moment only.
  static DrawList at(const Effect& e, double time) {
    DrawList list;
    e.emit(time, list);
    return list;
  }
  static std::size_t shapes(const DrawList& l) { return l.particles.size() + l.beams.size() + l.smoke.size(); }

  Runtime rt;
};

TEST_F(EffectTest, ABurstPlaysOnceFromEnablingAndAgainWhenEnabledAgainOrEvery) {
  const struct {
    const char* kind;
    double during, over;  // a moment in its run, and one after it
  } cases[] = {{"sparks", 0.3, 1.2}, {"splash", 0.4, 2.5}, {"explosion", 0.5, 3.6}};
  for (const auto& c : cases) {
    // The clock moves on by 30 frames in each round, so the second and third bursts do not start
    // at 0 and their moments must be counted from here.
    const double made = rt.time().time();
    Effect& e = make(c.kind);
    EXPECT_GT(shapes(at(e, made + c.during)), 0u) << c.kind;
    EXPECT_EQ(shapes(at(e, made + c.over)), 0u) << c.kind << ": played once, then nothing";
    EXPECT_EQ(shapes(at(e, made + c.over + 5.0)), 0u) << c.kind;

    // Enabled again later, it plays again from then.
    rt.runFrames(30);
    const double now = rt.time().time();
    e.object().setActive(false);
    e.object().setActive(true);
    EXPECT_GT(shapes(at(e, now + c.during)), 0u) << c.kind << ": enabled again";
    EXPECT_EQ(shapes(at(e, now + c.over)), 0u) << c.kind;

    // With `every`, it plays on while enabled, each play its own.
    e.every = 4.0f;
    // Plays start 4 seconds apart, at 0, 4, 8 and 12 after enabling, so both lists show the same
    // point in the first and the fourth play. For sparks that is 0.3 and 12.3.
    const DrawList first = at(e, now + c.during), fourth = at(e, now + 12.0 + c.during);
    ASSERT_GT(shapes(fourth), 0u) << c.kind;
    EXPECT_EQ(shapes(at(e, now + 12.0 + c.over)), 0u) << c.kind;
    // As both moments lie equally far into their play, a different position can only come from the
    // play itself. Beams are compared when the burst has no particles then.
    const bool differs = first.particles.empty() ? first.beams[0].from != fourth.beams[0].from
                                                  : first.particles[0].position != fourth.particles[0].position;
    EXPECT_TRUE(differs) << c.kind;
  }
}

TEST_F(EffectTest, SmokeRisesGrowsAndThinsOutAndCoversWhereFireAddsLight) {
  Effect& smoke = make("smoke");
  smoke.lifetime = 4.0f;
  // Covers five lifetimes of 4 seconds, from the moment of enabling on, and there must be puffs at
  // every step.
  for (double t = 0.0; t < 20.0; t += 0.37) {
    const DrawList l = at(smoke, t);
    ASSERT_FALSE(l.smoke.empty());
    EXPECT_TRUE(l.particles.empty() && l.beams.empty()) << "smoke gives no light";
    // The iterators are read below, which needs the list to be non-empty, as asserted above. The
    // size comparison also needs two puffs, since a lone one would be both lowest and highest.
    const auto [low, high] = std::minmax_element(l.smoke.begin(), l.smoke.end(), [](const Particle& a, const Particle& b) {
      return a.position.y < b.position.y;
    });
    EXPECT_GE(low->position.y, 2.0f);
    // With the base at 2 and a length of 6, puffs stay between heights 2 and 8; the check for
    // fading applies above 7.7.
    EXPECT_LE(high->position.y, 2.0f + smoke.length);
    EXPECT_GT(high->size, low->size) << "at " << t << ": puffs grow as they rise";
    for (const Particle& p : l.smoke) {  // the ones near the top have all but gone
      if (p.position.y > 2.0f + 0.95f * smoke.length) {
        EXPECT_LT(p.colour.a, 0.1f * smoke.colour.a) << "at " << t;
      }
    }
  }
  const DrawList fire = at(make("fire"), 0.5);
  EXPECT_TRUE(fire.smoke.empty());
  EXPECT_FALSE(fire.particles.empty());

  // An explosion's smoke comes after its fire and goes up as it goes on.
  Effect& boom = make("explosion");  // the runtime's clock has not moved: enabled at 0
  EXPECT_TRUE(at(boom, 0.1).smoke.empty());
  // Divides by the number of puffs, so both lists are asserted to hold smoke before it is called.
  const auto meanHeight = [](const DrawList& l) {
    float y = 0.0f;
    for (const Particle& p : l.smoke) y += p.position.y;
    return y / static_cast<float>(l.smoke.size());
  };
  const DrawList early = at(boom, 0.8), late = at(boom, 2.8);
  ASSERT_FALSE(early.smoke.empty());
  ASSERT_FALSE(late.smoke.empty());
  EXPECT_GT(meanHeight(late), meanHeight(early));
}

TEST_F(EffectTest, EveryKindDrawsABoundedNumberOfShapesHoweverLongItRuns) {
  for (const char* kind : {"fire", "smoke", "wind", "bolt", "trail", "laser", "sparks", "splash", "explosion"}) {
    Effect& e = make(kind);
    e.every = 1.5f;  // the bursts keep playing
    std::size_t most = 0;
    // The step does not divide the 1.5 seconds between plays evenly, so the samples fall at
    // shifting points of a burst over some 400 plays. The peak must be above zero too, or a kind
    // that draws nothing would pass.
    for (double t = 0.0; t < 600.0; t += 0.731) most = std::max(most, shapes(at(e, t)));
    EXPECT_GT(most, 0u) << kind;
    EXPECT_LE(most, 80u) << kind;
  }
}

}  // namespace
}  // namespace sky
