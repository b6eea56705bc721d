/*
 * Runs a bobbing boat for four full periods, gathering its extremes of height and tilt, then stops
 * game time and checks that it stays put. The position and heading are set before the component is
 * added, as they are the rest pose it moves about.
 */
#include "engine/anim/Bobbing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"

namespace sky {
namespace {

constexpr double kFrame = 0.02;

TEST(BobbingTest, RidesUpAndDownAboutItsRestAndRocksWithinItsTiltKeepingItsHeading) {
  Runtime rt;
  rt.log().setEcho(false);
  auto& boat = rt.scene().createObject("Boat");
  const glm::quat heading = glm::angleAxis(glm::radians(35.0f), glm::vec3(0, 1, 0));
  boat.transform().setPosition({-128, 0.02f, -205});
  boat.transform().setRotation(heading);
  auto& bob = boat.addComponent<Bobbing>();
  bob.height = 0.2f;
  bob.tilt = 4.0f;
  bob.period = 2.0f;

  float lowest = 1e9f, highest = -1e9f, mostTilt = 0.0f;
  for (int i = 0; i < 400; ++i) {  // 8 s: four swells
    rt.frame(kFrame);
    const glm::vec3 p = boat.transform().position();
    EXPECT_FLOAT_EQ(p.x, -128);
    EXPECT_FLOAT_EQ(p.z, -205);
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
    // The angle between the boat's up and the world's. Rounding can push the cosine just past 1,
    // where acos gives no number, hence the clamp.
    mostTilt = std::max(mostTilt, glm::degrees(std::acos(std::clamp(boat.transform().up().y, -1.0f, 1.0f))));
    const glm::vec3 ahead = boat.transform().forward();
    const glm::vec3 restAhead = heading * glm::vec3(0, 0, 1);
    // Flattened to the ground so pitch does not count; 0.999 allows about 2.6 degrees of turn.
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(ahead.x, 0, ahead.z)), restAhead), 0.999f) << "keeps its heading";
  }
  EXPECT_NEAR(highest, 0.02f + 0.2f, 0.01f);
  EXPECT_NEAR(lowest, 0.02f - 0.2f, 0.01f);
  EXPECT_GT(mostTilt, 2.0f) << "it rocks";
  // Roll and pitch both at 4 degrees lean about 5.7 together, under the limit of 6.
  EXPECT_LT(mostTilt, 4.0f * 1.5f) << "within its tilt (roll and pitch together)";

  rt.time().setTimeScale(0.0f);
  const glm::vec3 held = boat.transform().position();
  for (int i = 0; i < 20; ++i) rt.frame(kFrame);
  EXPECT_EQ(boat.transform().position(), held) << "a paused sea holds still";
}

}  // namespace
}  // namespace sky
