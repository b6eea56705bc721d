/*
 * Places a menu backdrop in a runtime of its own and checks where its object stands and looks as
 * real time passes, and what is logged when no city is given.
 */
#include "frontend/MenuBackdrop.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"

namespace sky {
namespace {

constexpr double kFrame = 0.02;

struct Backdrop {
  explicit Backdrop(bool withCity = true) {
    rt.log().setEcho(false);
    auto& o = rt.scene().createObject("Backdrop");
    // Kept inactive until the fields are set, so that the component starts with these values and
    // not its defaults.
    o.setActive(false);
    backdrop = &o.addComponent<MenuBackdrop>();
    if (withCity)
      backdrop->city = std::make_shared<Template>("City", [](Scene& s) { return s.createDetached("City"); });
    backdrop->centre = {100, 0, -40};
    backdrop->radius = 200;
    backdrop->height = 80;
    backdrop->lookHeight = 5;
    backdrop->turnSpeed = 3;
    backdrop->startAngle = 90;
    o.setActive(true);
  }
  glm::vec3 eye() const { return backdrop->transform().position(); }
  glm::vec3 looking() const { return backdrop->transform().forward(); }

  Runtime rt;
  MenuBackdrop* backdrop = nullptr;
};

TEST(MenuBackdropTest, BuildsTheCityAndCirclesItInRealTimeLookingAtItsMiddle) {
  Backdrop b;
  // The first frame must stand at startAngle itself: x is 100 + 200 = 300. A turn of one frame, 3
  // * 0.02 = 0.06 degrees, would already move the eye by about 0.2, far over the tolerance.
  b.rt.frame(kFrame);
  EXPECT_NE(b.rt.scene().findPath("/City"), nullptr) << "the city is built when the menu starts";
  const glm::vec3 middle(100, 5, -40);
  // 90 degrees round from the centre's -Z side is its +X side.
  EXPECT_LT(glm::distance(b.eye(), glm::vec3(300, 80, -40)), 1e-3f);
  EXPECT_LT(glm::distance(b.looking(), glm::normalize(middle - b.eye())), 1e-4f);

  // A frozen game does not hold it: 30 s of real time is 90 degrees further round.
  b.rt.time().setTimeScale(0);
  b.rt.runFrames(1500, kFrame);
  // 90 + 30 * 3 = 180 degrees, so z is -40 + 200 = 160; the looser tolerance leaves room for
  // rounding over 1500 steps.
  EXPECT_LT(glm::distance(b.eye(), glm::vec3(100, 80, 160)), 0.01f);
  EXPECT_LT(glm::distance(b.looking(), glm::normalize(middle - b.eye())), 1e-4f);
  EXPECT_EQ(b.rt.scene().findPath("/City")->name(), "City") << "built once";
}

TEST(MenuBackdropTest, WithoutACitySaysWhichObjectLacksIt) {
  Backdrop b(/*withCity=*/false);
  b.rt.frame(kFrame);
  bool named = false;
  for (const auto& line : b.rt.log().lines())
    named = named || line.find("/Backdrop: MenuBackdrop.city is not set") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace sky
