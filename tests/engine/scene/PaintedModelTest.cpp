/*
 * Builds a small car template in code, lets a component copy it under a traffic object, and checks
 * the copy's place, colours and switched-off parts. A fixture creates the traffic object inactive;
 * each test adds the component, sets its fields and then activates the object, which is when the
 * copy is made. Faults are read back from the runtime's log, so the good case also asks for an
 * empty log.
 */
#include "engine/scene/PaintedModel.h"

#include <gtest/gtest.h>

#include <memory>

#include <glm/geometric.hpp>

#include "engine/anim/RollingWheel.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Look.h"

namespace sky {
namespace {

// A car template as content writes one: painted body and roof, glass, and a wheel group.
TemplateRef carTemplate() {
  // The builder runs for each copy, so instances share no objects. It hands over a detached root
  // that is not yet part of the scene.
  return std::make_shared<Template>("Car", [](Scene& scene) {
    auto root = scene.createDetached("Car");
    const auto part = [](SceneObject& parent, const char* name, glm::vec4 colour) -> SceneObject& {
      auto& o = parent.createChild(name);
      o.addComponent<Look>().colour = colour;
      return o;
    };
    part(*root, "PaintBody", {1, 0, 0, 1}).transform().setLocalPosition({0, 0.6f, 0});
    // The painted roof hangs below an unpainted cabin, so painting has to reach deeper than the
    // root's direct children; its alpha of 0.5 shows whether paint overwrites transparency.
    part(part(*root, "Cabin", {0.1f, 0.1f, 0.2f, 1}), "PaintRoof", {1, 0, 0, 0.5f});
    auto& wheels = root->createChild("Wheels");
    part(wheels, "FrontLeft", {0, 0, 0, 1}).addComponent<RollingWheel>();
    return root;
  });
}

struct Fixture {
  // Declared before car, which is a reference into this runtime's scene and is bound while the
  // fixture is being constructed.
  Runtime rt;
  SceneObject& car;
  explicit Fixture(glm::vec3 scale) : car(rt.scene().createObject("Traffic")) {
    rt.log().setEcho(false);
    car.setActive(false);  // fields first, as content sets them before waking
    car.transform().setPosition({10, 2, 5});
    car.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    car.transform().setLocalScale(scale);
  }
  PaintedModel& model() { return *car.getComponent<PaintedModel>(); }
  SceneObject& copy() { return *car.child("Car"); }
  // Walks down one child per slash-separated step: "Cabin/PaintRoof" goes to Cabin, then to its
  // child PaintRoof. An empty path gives the copy itself. Each step must exist.
  SceneObject& part(const char* path) {
    SceneObject* at = &copy();
    for (std::string_view rest = path; !rest.empty();) {
      const auto slash = rest.find('/');
      at = at->child(rest.substr(0, slash));
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return *at;
  }
  glm::vec4 colour(const char* path) { return part(path).getComponent<Look>()->colour; }
};

TEST(PaintedModelTest, PutsThePaintedCopyUnderItsObjectInMetresWhateverItsScale) {
  Fixture f({2, 3.2f, 11});  // a box collider's size given by the scale, as the bus has it
  auto& m = f.car.addComponent<PaintedModel>();
  m.model = carTemplate();
  m.paint = {0.1f, 0.3f, 0.7f, 1};
  m.offset = {0, -1.6f, 0};
  f.car.setActive(true);

  // On the ground under the object's origin, turned with it, and unscaled.
  const glm::mat4 world = f.copy().transform().worldMatrix();
  // The object stands at height 2 and the offset is -1.6, which gives 0.4. Were the offset scaled
  // by 3.2 as well, the copy would end up at -3.12.
  EXPECT_NEAR(glm::distance(glm::vec3(world[3]), glm::vec3(10, 0.4f, 5)), 0.0f, 1e-5f);
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(glm::length(glm::vec3(world[axis])), 1.0f, 1e-5f) << axis;
  EXPECT_NEAR(glm::distance(f.copy().transform().forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
  // The body sits 0.6 above the copy's root: 0.4 + 0.6 = 1.0.
  EXPECT_NEAR(glm::distance(f.part("PaintBody").transform().position(), glm::vec3(10, 1.0f, 5)), 0.0f, 1e-5f);

  // Parts named Paint… take the colour, keeping their own alpha; the rest keep the template's.
  EXPECT_EQ(f.colour("PaintBody"), glm::vec4(0.1f, 0.3f, 0.7f, 1));
  EXPECT_EQ(f.colour("Cabin/PaintRoof"), glm::vec4(0.1f, 0.3f, 0.7f, 0.5f));
  EXPECT_EQ(f.colour("Cabin"), glm::vec4(0.1f, 0.1f, 0.2f, 1));
  EXPECT_TRUE(f.part("Wheels/FrontLeft").getComponent<RollingWheel>()->isActiveAndEnabled());
  EXPECT_TRUE(f.rt.log().lines().empty());
}

TEST(PaintedModelTest, LeavesOutTheLevelsOwnPartsParksItsWheelsAndSaysWhatIsMissing) {
  {
    Fixture f({1, 1, 1});
    auto& m = f.car.addComponent<PaintedModel>();
    m.model = carTemplate();
    m.leaveOut = {"Wheels"};
    f.car.setActive(true);
    EXPECT_FALSE(f.part("Wheels").activeSelf());
    EXPECT_EQ(f.colour("PaintBody"), glm::vec4(1, 0, 0, 1));  // no paint: the template's colours
  }
  {
    Fixture f({1, 1, 1});
    auto& m = f.car.addComponent<PaintedModel>();
    m.model = carTemplate();
    m.parked = true;
    f.car.setActive(true);
    EXPECT_FALSE(f.part("Wheels/FrontLeft").getComponent<RollingWheel>()->enabled());
  }
  {
    Fixture f({1, 1, 1});
    f.car.addComponent<PaintedModel>().model = carTemplate();
    // One letter short of "Wheels", so a match by prefix would wrongly accept it.
    f.model().leaveOut = {"Wheel"};
    f.car.setActive(true);
    // A wrong name in leaveOut stops the whole copy, not just that entry.
    EXPECT_EQ(f.car.child("Car"), nullptr);
    ASSERT_EQ(f.rt.log().lines().size(), 1u);
    EXPECT_NE(f.rt.log().lines()[0].find("leaveOut: template Car has no part \"Wheel\""), std::string::npos)
        << f.rt.log().lines()[0];
  }
  {
    Fixture f({1, 1, 1});
    f.car.addComponent<PaintedModel>();
    f.car.setActive(true);
    ASSERT_EQ(f.rt.log().lines().size(), 1u);
    EXPECT_NE(f.rt.log().lines()[0].find("PaintedModel on /Traffic, in awake: model is not set"), std::string::npos)
        << f.rt.log().lines()[0];
  }
}

}  // namespace
}  // namespace sky
