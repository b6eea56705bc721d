#include "hero/WaterSplash.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"

namespace sky {
namespace {

constexpr double kFrame = 0.02;

struct Fixture {
  Runtime rt;
  WaterSplash* water = nullptr;
  SceneObject* hero = nullptr;

  // A sheet of water 20 m by 10 m round (100, 0.05, 0); the hero starts standing in it.
  Fixture() {
    rt.log().setEcho(false);
    auto& sea = rt.scene().createObject("Sea");
    sea.transform().setPosition({100, 0.05f, 0});
    sea.transform().setLocalScale({20, 1, 10});
    water = &sea.addComponent<WaterSplash>();
    water->splash = std::make_shared<Template>("Splash", [](Scene& s) { return s.createDetached("Splash"); });
    water->splashFor = 1.0f;
    hero = &addHero({100, 0, 0});
    rt.frame(kFrame);
  }
  SceneObject& addHero(const glm::vec3& at) {
    auto& h = rt.scene().createObject("Hero");
    h.setTag("Player");
    h.transform().setPosition(at);
    return h;
  }
  void moveTo(const glm::vec3& at) {
    hero->transform().setPosition(at);
    rt.frame(kFrame);
  }
  std::vector<glm::vec3> splashes() {
    std::vector<glm::vec3> at;
    for (const auto& o : rt.scene().roots())
      if (o->name() == "Splash" && !o->destroyPending()) at.push_back(o->transform().position());
    return at;
  }
};

TEST(WaterSplashTest, GoingInAcrossTheEdgeOrFromAboveSplashesOnceWhereTheHeroBrokeTheSurface) {
  Fixture f;
  EXPECT_TRUE(f.splashes().empty()) << "a hero first seen in the water did not go in";
  f.moveTo({100, 0, 6});  // out on the shore, past the sheet's half depth of 5 m
  f.moveTo({100, 0, 4.9f});  // walked in
  ASSERT_EQ(f.splashes().size(), 1u);
  EXPECT_EQ(f.splashes()[0], glm::vec3(100, 0.05f, 4.9f)) << "on the surface";
  f.moveTo({95, 0, 0});
  EXPECT_EQ(f.splashes().size(), 1u) << "wading on makes no more";

  f.moveTo({95, 6, 0});  // flown up out of it
  f.moveTo({95, 0.3f, 0});  // within wade of the top: back in
  EXPECT_EQ(f.splashes().size(), 2u);
  EXPECT_EQ(f.splashes()[1], glm::vec3(95, 0.05f, 0));

  f.moveTo({111, 6, 0});
  f.moveTo({111, 0, 0});  // dropped beside the sheet, not into it
  EXPECT_EQ(f.splashes().size(), 2u);

  for (int i = 0; i < 50; ++i) f.rt.frame(kFrame);
  EXPECT_TRUE(f.splashes().empty()) << "each gone splashFor later";
}

TEST(WaterSplashTest, SwimmingFromOneSheetIntoAnotherLaidOverItMakesNoSplash) {
  Fixture f;
  auto& bay = f.rt.scene().createObject("Bay");
  bay.transform().setPosition({100, 0.06f, 10});  // from z = 5 to 15, overlapping from 5
  bay.transform().setLocalScale({20, 1, 10});
  bay.addComponent<WaterSplash>().splash = f.water->splash;
  f.moveTo({100, 0, 4});
  f.moveTo({100, 0, 6});  // out of the first sheet, still in the bay
  f.moveTo({100, 0, 4});
  EXPECT_TRUE(f.splashes().empty());
  f.moveTo({100, 0, 16});  // out of both
  f.moveTo({100, 0, 14});
  EXPECT_EQ(f.splashes().size(), 1u) << "into the bay from its shore";
}

TEST(WaterSplashTest, ANewHeroStartingInTheWaterMakesNoSplash) {
  Fixture f;
  f.moveTo({100, 0, 20});
  f.rt.scene().destroy(*f.hero);
  f.rt.frame(kFrame);
  f.hero = &f.addHero({101, 0, 1});  // a respawn in the water
  f.rt.frame(kFrame);
  f.rt.frame(kFrame);
  EXPECT_TRUE(f.splashes().empty());
}

}  // namespace
}  // namespace sky
