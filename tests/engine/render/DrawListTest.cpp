#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/render/View.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Look.h"

namespace sky {
namespace {

// A camera at the origin looking along +Z (60 degrees high, 16:9, so the left edge is at
// x = -10.26 at z = 10; far clip 1000), and shapes around it.
TEST(DrawListTest, WhatLiesOutsideTheViewIsNotGathered) {
  Runtime rt;
  rt.log().setEcho(false);
  auto& cameraObject = rt.scene().createObject("Camera");
  auto& camera = cameraObject.addComponent<Camera>();
  const struct {
    const char* name;
    const char* primitive;
    glm::vec3 position;
    float scale;
    bool inView;
  } cases[] = {
      {"ahead", "cube", {0, 0, 10}, 1, true},
      {"behind", "cube", {0, 0, -10}, 1, false},
      {"far to the left", "cube", {-100, 0, 10}, 1, false},
      {"beyond the far clip", "sphere", {0, 0, 1100}, 1, false},
      {"large, its edge in view", "cube", {-40, 0, 10}, 60, true},
      {"its centre past the left edge, its side in view", "cylinder", {-10.6f, 0, 10}, 1, true},
      {"a ball a little past the left edge", "sphere", {-21.5f, 0, 20}, 1, false},
      {"a figure above the top edge", "figure", {0, 9, 10}, 1, false},
      {"a figure ahead", "figure", {0, 0, 10}, 1, true},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    auto& o = rt.scene().createObject(cases[i].name);
    o.transform().setLocalPosition(cases[i].position);
    o.transform().setLocalScale(glm::vec3(cases[i].scale));
    auto& look = o.addComponent<Look>();
    look.primitive = cases[i].primitive;
  }
  const View view = View::through(camera, {1600, 900});

  // Each shape is told by where it stands (a figure's parts lie within a metre or so of it).
  const auto gathered = [&](const View* through) {
    DrawList list;
    gatherScene(rt.scene(), 0.0, list, through);
    std::vector<bool> seen(std::size(cases), false);
    for (const auto& instances : list.opaque)
      for (const Instance& inst : instances)
        for (std::size_t i = 0; i < std::size(cases); ++i)
          if (glm::distance(glm::vec3(inst.model[3]), cases[i].position) < 2.0f) seen[i] = true;
    return seen;
  };
  const std::vector<bool> culled = gathered(&view);
  const std::vector<bool> everything = gathered(nullptr);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(culled[i], cases[i].inView) << cases[i].name;
    EXPECT_TRUE(everything[i]) << cases[i].name << ": without a view nothing is left out";
  }
}

}  // namespace
}  // namespace sky
