/*
 * Checks how avoidtrafic halts a car while the hero is in its volume. The hero's entry logs
 * "Kindly", sounds the horn once and clears walk; his exit sets walk again and the car drives on.
 * The static instance names the car that started last, but halting and resuming go by each car's
 * own walk.
 */
#include "objectives/avoidtrafic.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "tests/support/TrafficRig.h"

namespace sky {
namespace {

class avoidtraficTest : public ::testing::Test, public test::TrafficRig {
 protected:
  // Clears the static instance left by an earlier test, before the test body creates its first
  // car.
  void SetUp() override { resetClassWideState(); }
};

TEST_F(avoidtraficTest, HeroInTheVolumeHaltsTheCarWithOneHornAndLeavingLetsItDriveOn) {
  auto& a = car("A");
  rt.frame(kFrame);
  EXPECT_TRUE(a.walk) << "a car drives from the start";
  EXPECT_EQ(avoidtrafic::instance.get(), a.refAs<avoidtrafic>());
  seconds(1);

  enter("Hero", "A");
  EXPECT_EQ(logged(), std::vector<std::string>{"Kindly"});
  ASSERT_EQ(rt.audio().played().size(), 1u);
  EXPECT_EQ(rt.audio().played()[0].clip, "horn");
  EXPECT_FLOAT_EQ(rt.audio().played()[0].volume, 0.7f);
  EXPECT_TRUE(rt.audio().played()[0].oneShot);
  EXPECT_EQ(a.horn, ref("horn"));
  EXPECT_FALSE(a.walk);
  const float stoppedAt = x("A");
  seconds(2);
  EXPECT_FLOAT_EQ(x("A"), stoppedAt);

  exit("Hero", "A");
  EXPECT_TRUE(a.walk);
  seconds(1);
  // One second of driving covers about 5 units; the tolerance of 0.2 allows for a few frames
  // around the restart.
  EXPECT_NEAR(x("A"), stoppedAt + 5.0f, 0.2f) << "on from where it stopped";
}

TEST_F(avoidtraficTest, TwoCarsEachResumeWhenTheHeroLeavesTheirOwnVolume) {
  auto& a = car("A");
  auto& b = car("B", 4.0f);
  rt.frame(kFrame);
  EXPECT_EQ(avoidtrafic::instance.get(), b.refAs<avoidtrafic>()) << "the car that started last";
  enter("Hero", "A");
  enter("Hero", "B");
  EXPECT_FALSE(a.walk);
  EXPECT_FALSE(b.walk);
  EXPECT_EQ(rt.audio().played().size(), 2u) << "each entry sounds the horn";
  const float bAt = x("B");
  // Leaving A must not release B, even though instance points to B.
  exit("Hero", "A");
  seconds(1);
  EXPECT_TRUE(a.walk);
  EXPECT_FALSE(b.walk);
  EXPECT_FLOAT_EQ(x("B"), bAt);
  exit("Hero", "B");
  seconds(1);
  EXPECT_GT(x("B"), bAt);
}

TEST_F(avoidtraficTest, OnlyTheHerosOwnTagStopsOrResumesIt) {
  auto& a = car("A");
  add("Volume", "Player1");
  rt.frame(kFrame);
  for (const char* tag : {"Player1", "Player11", "Player24", "player", "Enemy"}) {
    at("Volume").setTag(tag);
    enter("Volume", "A");
    EXPECT_TRUE(a.walk) << tag;
  }
  // The car has to be halted first, or an exit that wrongly resumed it would not show.
  enter("Hero", "A");
  for (const char* tag : {"Player1", "Player16"}) {
    at("Volume").setTag(tag);
    exit("Volume", "A");
    EXPECT_FALSE(a.walk) << tag;
  }
  // One line in all, from the hero's own entry; the five foreign tags added none.
  EXPECT_EQ(logged(), std::vector<std::string>{"Kindly"});
}

TEST_F(avoidtraficTest, NoHornInTheSceneIsReportedAndTheCarStillHalts) {
  auto& a = car("A");
  // Switched off before the first frame, so the car never sees an active horn. The warning follows
  // "Kindly" in the log, so the lack is reported on entry, and halting does not depend on the
  // horn.
  at("horn").setActive(false);
  rt.frame(kFrame);
  enter("Hero", "A");
  EXPECT_FALSE(a.walk);
  EXPECT_FALSE(a.horn);
  EXPECT_EQ(logged(), (std::vector<std::string>{
                          "Kindly", "warning: avoidtrafic on /Level/A: the scene has no active object named \"horn\" with a playhorn"}));
  EXPECT_TRUE(rt.audio().played().empty());
}

}  // namespace
}  // namespace sky
