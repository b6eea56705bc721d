#include "engine/render/ShadowBox.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/View.h"

namespace sky {
namespace {

constexpr int kMap = 2048;

// A camera as the game's orbit rig places it: `distance` behind the point 1.5 above the hero,
// raised by `pitch` degrees, turned by `yaw` about the vertical.
View orbitView(const glm::vec3& hero, float yaw, float pitch, float distance) {
  const glm::quat turn = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
                         glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
  const glm::vec3 look = hero + glm::vec3(0, 1.5f, 0);
  const glm::vec3 eye = look - turn * glm::vec3(0, 0, 1) * distance;
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), eye) * glm::mat4_cast(turn);
  return {glm::inverse(pose), glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f), eye, {1280, 720}};
}

bool inClip(const ShadowBox& box, const glm::vec3& p) {
  const glm::vec4 c = box.viewProjection * glm::vec4(p, 1.0f);
  return std::abs(c.x) <= 1.0f && std::abs(c.y) <= 1.0f && std::abs(c.z) <= 1.0f;
}

TEST(ShadowBoxTest, TheHerosSurroundingsLieInTheBoxWhereverTheCameraLooks) {
  const struct {
    const char* view;
    glm::vec3 hero;
    float yaw, pitch, distance;
  } cases[] = {
      {"walking, looking north", {10, 0, 20}, 0, 15, 7.5f},
      {"walking, looking into the sun", {-40, 0, 5}, 232, 15, 7.5f},
      {"walking, the sun behind", {0, 0, 0}, 52, 15, 7.5f},
      {"flying high, looking down", {30, 80, -30}, 120, 60, 11},
      {"low camera, looking up", {0, 0, 0}, 300, -10, 7.5f},
  };
  for (const auto& c : cases) {
    const ShadowBox box = shadowBoxFor(orbitView(c.hero, c.yaw, c.pitch, c.distance), kMap);
    // The hero, what stands round him and the ground his shadow falls on, however high he
    // flies: all cast and receive real shadows (no blobs there).
    const glm::vec3 ground = c.hero - kSunDirection * (c.hero.y / kSunDirection.y);
    for (const glm::vec3& p : {c.hero, c.hero + glm::vec3(0, 1.8f, 0), ground}) {
      EXPECT_TRUE(box.covers(p)) << c.view;
      EXPECT_TRUE(inClip(box, p)) << c.view;
      EXPECT_TRUE(box.reach().mayShow(p, 0.5f)) << c.view;
    }
    for (int a = 0; a < 8; ++a) {
      const float turn = static_cast<float>(a) * 0.785f;
      const glm::vec3 round = c.hero + glm::vec3(std::cos(turn), 0, std::sin(turn)) * 10.0f;
      EXPECT_TRUE(box.covers(round)) << c.view << ", 10 m round the hero at " << a * 45 << " degrees";
    }
    // The roof of a tower 90 m high that stands between his ground and the sun still casts.
    EXPECT_TRUE(inClip(box, ground + kSunDirection * (90.0f / kSunDirection.y))) << c.view;
    // Far off it ends: blobs take over there.
    EXPECT_FALSE(box.covers(c.hero + glm::vec3(200, 0, 0))) << c.view;
  }
}

// Where a world point falls in the map, in texels.
glm::vec2 texelOf(const ShadowBox& box, const glm::vec3& p) {
  const glm::vec4 c = box.viewProjection * glm::vec4(p, 1.0f);
  return (glm::vec2(c) * 0.5f + 0.5f) * static_cast<float>(kMap);
}

TEST(ShadowBoxTest, TheMapMovesInWholeTexelsSoShadowEdgesHoldStill) {
  const glm::vec3 start(12.3f, 0.0f, -7.9f);
  const ShadowBox first = fitShadowBox(start, kSunDirection, 30.0f, 150.0f, kMap);
  ASSERT_NEAR(first.texel, 60.0f / kMap, 1e-6f);
  const glm::vec3 wall(20.0f, 5.0f, -3.0f);  // a fixed point of the world, a shadow's edge
  const glm::vec2 wallAt = texelOf(first, wall);

  // A move of a small part of a texel across the light leaves the box exactly where it was.
  const glm::vec3 across = glm::normalize(glm::cross(kSunDirection, glm::vec3(0, 1, 0)));
  const ShadowBox nudged = fitShadowBox(start + across * (first.texel * 0.2f), kSunDirection, 30.0f, 150.0f, kMap);
  EXPECT_EQ(nudged.centre, first.centre);
  EXPECT_EQ(nudged.viewProjection, first.viewProjection);

  // Walking on, the box slides, but the world point stays on the same spot inside its texel.
  for (int step = 1; step <= 40; ++step) {
    const glm::vec3 focus = start + glm::vec3(0.37f, 0.05f, 0.21f) * static_cast<float>(step);
    const ShadowBox box = fitShadowBox(focus, kSunDirection, 30.0f, 150.0f, kMap);
    const glm::vec2 shift = texelOf(box, wall) - wallAt;
    EXPECT_NEAR(shift.x, std::round(shift.x), 0.02f) << "step " << step;
    EXPECT_NEAR(shift.y, std::round(shift.y), 0.02f) << "step " << step;
    EXPECT_LE(glm::length(glm::vec2(glm::vec3(box.lightView * glm::vec4(box.centre - focus, 0.0f)))),
              box.texel)  // and it keeps up with the focus
        << "step " << step;
  }
}

}  // namespace
}  // namespace sky
