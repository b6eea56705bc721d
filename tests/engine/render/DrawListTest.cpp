#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/Clip.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Scene.h"
#include "engine/render/ShadowBox.h"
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
    const auto mark = [&](const glm::vec3& at) {
      for (std::size_t i = 0; i < std::size(cases); ++i)
        if (glm::distance(at, cases[i].position) < 2.0f) seen[i] = true;
    };
    for (const auto& instances : list.opaque)
      for (const Instance& inst : instances) mark(glm::vec3(inst.model[3]));
    for (const FigureInstance& f : list.figures) mark(f.position);
    return seen;
  };
  const std::vector<bool> culled = gathered(&view);
  const std::vector<bool> everything = gathered(nullptr);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(culled[i], cases[i].inView) << cases[i].name;
    EXPECT_TRUE(everything[i]) << cases[i].name << ": without a view nothing is left out";
  }
}

// The hero with someone in his arms: the rider (a carried figure sharing his animator) is held
// in the carried clip and the hero's arms take the carry; gathering the next frame replaces the
// last one's figures.
TEST(DrawListTest, FiguresArePosedOncePerFrameAndACarriedOneMakesItsCarrierCarry) {
  Runtime rt;
  rt.log().setEcho(false);
  auto& hero = rt.scene().createObject("Hero");
  auto& animator = hero.addComponent<Animator>();
  auto& body = hero.createChild("Body");
  auto& suit = body.addComponent<Look>();
  suit.primitive = "figure", suit.build = "hero";
  auto& rider = hero.createChild("Rider");
  auto& riderLook = rider.addComponent<Look>();
  riderLook.primitive = "figure", riderLook.build = "girl", riderLook.pose = "carried";

  DrawList list;
  gatherScene(rt.scene(), 1.0, list);
  gatherScene(rt.scene(), 1.02, list);
  ASSERT_EQ(list.figures.size(), 2u);
  EXPECT_EQ(list.figures[0].mesh, figureMeshIndex(FigureBuild::Hero, 0));
  EXPECT_EQ(list.figures[1].mesh, figureMeshIndex(FigureBuild::Girl, 0));
  EXPECT_EQ(animator.motion().upper().current()->name, "carry");

  rider.setActive(false);
  gatherScene(rt.scene(), 1.04, list);
  ASSERT_EQ(list.figures.size(), 1u);
  EXPECT_EQ(animator.motion().upper().current()->name, "idle") << "arms free again";
}

// A figure held in a one-off clip (a thug held in "kick" beating someone in a cut-scene) keeps
// playing it long after its first play, a rest as long as the clip between plays; a held loop
// keeps looping.
TEST(DrawListTest, AFigureHeldInAOneOffClipPlaysItAgainAndAgain) {
  for (const char* held : {"kick", "punch", "cheer"}) {
    Runtime rt;
    rt.log().setEcho(false);
    auto& look = rt.scene().createObject("Thug").addComponent<Look>();
    look.primitive = "figure", look.build = "thug", look.pose = held;
    const Clip* clip = clipNamed(held);
    ASSERT_NE(clip, nullptr) << held;
    const double period = clip->loops ? clip->seconds : 2.0 * clip->seconds;
    const auto bonesAt = [&](double t) {
      DrawList list;
      gatherScene(rt.scene(), t, list);
      EXPECT_EQ(list.figures.size(), 1u) << held;
      return list.figures.empty() ? BoneMatrices{} : list.figures.front().bones;
    };
    // The body's bones only: the cape sways on its own.
    const auto apart = [](const BoneMatrices& a, const BoneMatrices& b) {
      float most = 0.0f;
      for (std::size_t i = 0; i < a.size(); ++i)
        if (i != index(Bone::CapeTop) && i != index(Bone::CapeLow))
          for (int c = 0; c < 4; ++c) most = std::max(most, glm::length(a[i][c] - b[i][c]));
      return most;
    };
    // A minute in, over one period: the body moves, and a period later it is where it was.
    float moved = 0.0f;
    const BoneMatrices first = bonesAt(60.0);
    for (int step = 1; step < 12; ++step) moved = std::max(moved, apart(first, bonesAt(60.0 + period * step / 12.0)));
    EXPECT_GT(moved, 0.05f) << held << " stands still a minute in";
    EXPECT_LT(apart(bonesAt(60.0 + period * 0.3), bonesAt(60.0 + period * 5.3)), 1e-3f) << held;
  }
}

// The same camera with the sun's shadow box round what it looks at: what lies behind it but near
// casts into the view; only what lies beyond the box keeps a blob under it.
TEST(DrawListTest, NearShapesOutOfViewCastShadowsAndOnlyFarOnesGetBlobs) {
  Runtime rt;
  rt.log().setEcho(false);
  auto& camera = rt.scene().createObject("Camera").addComponent<Camera>();
  const struct {
    const char* name;
    const char* primitive;
    glm::vec3 position;
    glm::vec4 colour;
    bool drawn, casts, blob;
  } cases[] = {
      {"a wall ahead", "cube", {0, 0, 10}, {1, 1, 1, 1}, true, false, false},
      {"a wall just behind", "cube", {0, 0, -4}, {1, 1, 1, 1}, false, true, false},
      {"a glass pane just behind", "cube", {3, 0, -4}, {1, 1, 1, 0.5f}, false, false, false},
      {"a wall far behind", "cube", {0, 0, -300}, {1, 1, 1, 1}, false, false, false},
      {"a ball ahead", "sphere", {2, 0.5f, 12}, {1, 1, 1, 1}, true, false, false},
      {"a ball far ahead", "sphere", {0, 0.5f, 200}, {1, 1, 1, 1}, true, false, true},
      {"a person ahead", "figure", {-2, 0.95f, 8}, {1, 1, 1, 1}, true, false, false},
      {"a person far ahead", "figure", {5, 0.95f, 150}, {1, 1, 1, 1}, true, false, true},
  };
  for (const auto& c : cases) {
    auto& o = rt.scene().createObject(c.name);
    o.transform().setLocalPosition(c.position);
    auto& look = o.addComponent<Look>();
    look.primitive = c.primitive;
    look.colour = c.colour;
  }
  const View view = View::through(camera, {1600, 900});
  const ShadowBox box = shadowBoxFor(view, 2048);
  DrawList list;
  gatherScene(rt.scene(), 0.0, list, &view, &box);

  const auto near = [](const std::vector<Instance>& instances, const glm::vec3& at, bool flat) {
    for (const Instance& inst : instances) {
      glm::vec3 p(inst.model[3]);
      if (flat) p.y = at.y;  // a blob lies on the ground under its shape
      if (glm::distance(p, at) < 2.0f) return true;
    }
    return false;
  };
  for (const auto& c : cases) {
    bool drawn = false, casts = false;
    for (const FigureInstance& f : list.figures) drawn = drawn || glm::distance(f.position, c.position) < 2.0f;
    for (std::size_t p = 0; p < DrawList::kPrimitives; ++p) {
      drawn = drawn || near(list.opaque[p], c.position, false) || near(list.translucent[p], c.position, false);
      casts = casts || near(list.casters[p], c.position, false);
    }
    EXPECT_EQ(drawn, c.drawn) << c.name;
    EXPECT_EQ(casts, c.casts) << c.name;
    EXPECT_EQ(near(list.blobs, c.position, true), c.blob) << c.name;
  }
}

// Gathering keeps where each Look stood between frames: what changed since is drawn where it is
// now. Each case is drawn once, changed, and drawn again into the same list.
TEST(DrawListTest, WhatChangedSinceTheLastFrameIsGatheredAsItIsNow) {
  Runtime rt;
  rt.log().setEcho(false);
  auto& camera = rt.scene().createObject("Camera").addComponent<Camera>();
  const View view = View::through(camera, {1600, 900});
  Runtime elsewhere;  // another runtime's scene, with a shape where ours would be seen
  elsewhere.log().setEcho(false);
  elsewhere.scene().createObject("Other").addComponent<Look>().object().transform().setLocalPosition({0, 0, 30});

  struct Case {
    const char* name;
    glm::vec3 before;
    std::function<void(SceneObject& parent, SceneObject& shape)> change;
    glm::vec3 after;  // where it is drawn after the change; z < 0: not drawn at all
  };
  const Case cases[] = {
      {"moved into view", {0, 0, -20}, [](SceneObject&, SceneObject& o) { o.transform().setPosition({3, 0, 20}); }, {3, 0, 20}},
      {"moved out of view", {-3, 0, 20}, [](SceneObject&, SceneObject& o) { o.transform().setPosition({-3, 0, -20}); }, {0, 0, -1}},
      {"its parent moved it into view", {6, 0, -10}, [](SceneObject& p, SceneObject&) { p.transform().setLocalPosition({0, 0, 15}); }, {6, 0, 25}},
      {"its parent turned it out of view", {-6, 0, 25}, [](SceneObject& p, SceneObject&) { p.transform().rotate({0, 180, 0}); }, {0, 0, -1}},
      {"turned off", {9, 0, 25}, [](SceneObject&, SceneObject& o) { o.setActive(false); }, {0, 0, -1}},
      {"its Look disabled", {-9, 0, 25}, [](SceneObject&, SceneObject& o) { o.getComponent<Look>()->setEnabled(false); }, {0, 0, -1}},
      {"destroyed", {12, 0, 25}, [](SceneObject&, SceneObject& o) { o.scene().destroy(o); }, {0, 0, -1}},
      {"changed into a shape of no kind", {-12, 0, 25}, [](SceneObject&, SceneObject& o) { o.getComponent<Look>()->primitive = "none"; }, {0, 0, -1}},
      {"made from a figure into a ball", {0, 3, 25}, [](SceneObject&, SceneObject& o) { o.getComponent<Look>()->primitive = "sphere"; }, {0, 3, 25}},
  };
  std::vector<SceneObject*> shapes;
  for (const Case& c : cases) {
    auto& parent = rt.scene().createObject(std::string(c.name) + " parent");
    parent.transform().setLocalPosition({0, 0, c.before.z < 0 ? -20 : 0});
    auto& o = parent.createChild(c.name);
    o.transform().setLocalPosition(c.before - parent.transform().localPosition());
    o.addComponent<Look>().primitive = std::string(c.name).find("figure") != std::string::npos ? "figure" : "cube";
    shapes.push_back(&o);
  }
  const auto drawnAt = [](const DrawList& list, const glm::vec3& at) {
    for (const FigureInstance& f : list.figures)
      if (glm::distance(f.position, at) < 1.5f) return true;
    for (std::size_t p = 0; p < DrawList::kPrimitives; ++p)
      for (const Instance& inst : list.opaque[p])
        if (glm::distance(glm::vec3(inst.model[3]), at) < 1.5f) return true;
    return false;
  };
  DrawList list;
  gatherScene(rt.scene(), 0.0, list, &view);
  for (const Case& c : cases) EXPECT_EQ(drawnAt(list, c.before), c.before.z > 0) << c.name << ", before";
  for (std::size_t i = 0; i < std::size(cases); ++i) cases[i].change(*shapes[i]->parent(), *shapes[i]);
  rt.runFrames(1);  // destruction is carried out at the frame's end
  gatherScene(rt.scene(), 0.0, list, &view);
  std::size_t drawn = list.figures.size();
  for (std::size_t p = 0; p < DrawList::kPrimitives; ++p) drawn += list.opaque[p].size();
  std::size_t expected = 0;
  for (const Case& c : cases) {
    if (c.after.z > 0) {
      EXPECT_TRUE(drawnAt(list, c.after)) << c.name;
      ++expected;
    }
    if (c.before.z > 0 && c.before != c.after) {
      EXPECT_FALSE(drawnAt(list, c.before)) << c.name << ": not where it was";
    }
  }
  EXPECT_EQ(drawn, expected) << "nothing else: not what was turned off, nor the other runtime's shape";
}

}  // namespace
}  // namespace sky
