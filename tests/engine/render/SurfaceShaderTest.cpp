#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/gles/SurfaceShader.h"
#include "engine/scene/Look.h"
#include "tests/support/DrawnScene.h"

namespace sky::test {
namespace {

// A wide plane under a camera 5 m up that looks down at it steeply; the pattern and colour vary.
std::string planeScene(const char* pattern, const char* colour) {
  return std::string(R"({"objects": [
    {"name": "Cam", "transform": {"position": [0, 5, -3]}, "components": [{"type": "Camera"}]},
    {"name": "Ground", "transform": {"scale": [200, 1, 200]},
     "components": [{"type": "Look", "fields": {"primitive": "plane", "pattern": ")") +
         pattern + R"(", "colour": )" + colour + R"(}}]}
  ]})";
}

struct Spread {
  glm::vec3 mean{0.0f};
  float range = 0.0f;  // brightest minus darkest pixel, by the mean of the channels
};

// The lower half of the frame, all ground.
Spread spreadOf(const DrawnScene& s) {
  Spread out;
  float lo = 1.0f, hi = 0.0f;
  int n = 0;
  for (int y = DrawnScene::kHeight / 2; y < DrawnScene::kHeight; ++y)
    for (int x = 0; x < DrawnScene::kWidth; ++x) {
      const glm::vec3 p = s.pixel(x, y);
      const float l = (p.r + p.g + p.b) / 3.0f;
      lo = std::min(lo, l), hi = std::max(hi, l);
      out.mean += p, ++n;
    }
  out.mean /= static_cast<float>(n);
  out.range = hi - lo;
  return out;
}

TEST(SurfaceShaderTest, GroundPatternsShowDetailAndKeepTheirColour) {
  const struct {
    const char* pattern;
    const char* colour;
    char lead;        // which channel leads the mean, as the colour's does
    float minRange;   // how much the brightness varies over the ground at least
  } cases[] = {
      {"grass", "[0.3, 0.55, 0.2, 1]", 'g', 0.08f},
      {"sea", "[0.1, 0.35, 0.7, 1]", 'b', 0.08f},
      {"pavement", "[0.62, 0.6, 0.56, 1]", '-', 0.05f},
      {"asphalt", "[0.22, 0.22, 0.24, 1]", '-', 0.025f},
      {"sand", "[0.9, 0.78, 0.5, 1]", '-', 0.04f},
  };
  DrawnScene flat(planeScene("none", "[0.3, 0.55, 0.2, 1]"));
  flat.at("/Cam").transform().lookAt({0, 0, 4});
  flat.draw();
  const float flatRange = spreadOf(flat).range;
  for (const auto& c : cases) {
    DrawnScene s(planeScene(c.pattern, c.colour));
    s.at("/Cam").transform().lookAt({0, 0, 4});
    s.draw();
    const Spread got = spreadOf(s);
    EXPECT_GT(got.range, flatRange + c.minRange) << c.pattern << ": no detail drawn";
    EXPECT_EQ(dominant(got.mean), c.lead) << c.pattern;
  }
}

TEST(SurfaceShaderTest, TheSeaMovesWithTime) {
  DrawnScene s(planeScene("sea", "[0.1, 0.35, 0.7, 1]"));
  s.at("/Cam").transform().lookAt({0, 0, 4});
  s.draw();
  std::vector<glm::vec3> before;
  for (int x = 0; x < DrawnScene::kWidth; x += 4) before.push_back(s.pixel(x, DrawnScene::kHeight * 3 / 4));
  s.runtime().time().beginFrame(1.3);
  s.draw();
  float moved = 0.0f;
  for (std::size_t i = 0; i < before.size(); ++i)
    moved = std::max(moved, glm::length(s.pixel(static_cast<int>(i) * 4, DrawnScene::kHeight * 3 / 4) - before[i]));
  EXPECT_GT(moved, 0.05f);
}

TEST(SurfaceShaderTest, AFacadeHasWindowsAndTheSkyHasItsSun) {
  // A 20 m high brick block seen from across the street: its windows break up the wall.
  DrawnScene s(R"({"objects": [
    {"name": "Cam", "transform": {"position": [0, 6, -14]}, "components": [{"type": "Camera"}]},
    {"name": "Block", "transform": {"position": [0, 10, 0], "scale": [24, 20, 12]},
     "components": [{"type": "Look", "fields": {"primitive": "cube", "pattern": "brick", "colour": [0.66, 0.38, 0.3, 1]}}]}
  ]})");
  s.at("/Cam").transform().lookAt({0, 6, 0});
  s.draw();
  int dark = 0;
  for (int y = 10; y < DrawnScene::kHeight - 10; ++y)
    for (int x = 20; x < DrawnScene::kWidth - 20; ++x) {
      const glm::vec3 p = s.pixel(x, y);
      if (p.r < p.b + 0.05f) ++dark;  // glass, not brick
    }
  EXPECT_GT(dark, 200) << "windows on the wall";

  // Straight at the sun: its disc is white, the sky beside it blue.
  s.at("/Block").setActive(false);
  s.at("/Cam").transform().lookAt(s.at("/Cam").transform().position() + glm::vec3(-0.45f, 0.8f, -0.35f));
  s.draw();
  const auto brightness = [](const glm::vec3& c) { return (c.r + c.g + c.b) / 3.0f; };
  const glm::vec3 sun = s.centre();
  EXPECT_GT(brightness(sun), 0.85f);
  const glm::vec3 beside = s.pixel(DrawnScene::kWidth / 2 + 40, DrawnScene::kHeight / 2);
  EXPECT_LT(brightness(beside), brightness(sun) - 0.15f) << "the disc has an edge";
  EXPECT_GT(beside.b, beside.r + 0.1f) << "the sky away from the sun is blue, not the clear colour";
}

// How many pixels stand out from both their neighbours the same way (a speckle; a window's
// edge is one step) on the face of a plaster block `width` metres wide, seen from the street.
int speckles(const char* width) {
  DrawnScene s(std::string(R"({"objects": [
    {"name": "Cam", "transform": {"position": [-3, 5, -20]}, "components": [{"type": "Camera"}]},
    {"name": "Office", "transform": {"position": [0, 12, 0], "scale": [)") + width + R"(, 24, 16]},
     "components": [{"type": "Look", "fields": {"primitive": "cube", "pattern": "windows", "colour": [0.55, 0.55, 0.6, 1]}}]}
  ]})");
  s.at("/Cam").transform().lookAt({0, 8, -8});
  s.draw();
  const auto brightness = [&](int x, int y) {
    const glm::vec3 p = s.pixel(x, y);
    return (p.r + p.g + p.b) / 3.0f;
  };
  int n = 0;
  for (int y = 10; y < DrawnScene::kHeight - 10; ++y)
    for (int x = 1; x < DrawnScene::kWidth - 1; ++x) {
      const float l = brightness(x - 1, y), c = brightness(x, y), r = brightness(x + 1, y);
      if ((c - l) * (c - r) > 0.05f * 0.05f) ++n;
    }
  return n;
}

TEST(SurfaceShaderTest, AWallOnTheEdgeOfABayCountIsDrawnCleanly) {
  // 24 m is 7.5 bays of the plaster facade: were the bay count taken per pixel, it would flip
  // between 7 and 8 across the face and speckle it. 24.4 m is plainly 8 bays.
  const int onTheEdge = speckles("24"), clear = speckles("24.4");
  EXPECT_LT(onTheEdge, clear + clear / 4 + 10) << "clear of the edge: " << clear;
}

}  // namespace
}  // namespace sky::test
