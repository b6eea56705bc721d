#include "hero/FlyingControl.h"

#include <gtest/gtest.h>

#include "engine/physics/bullet/BulletPhysics.h"
#include "engine/physics/ContactQueue.h"
#include "hero/Game_Play.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace sky {
namespace {

// The hero in the air over a ground slab, on the Bullet world, with its control sets.
class FlyingControlTest : public ::testing::Test, public test::PhysicsScene {
 protected:
  FlyingControlTest() {
    resetClassWideState();
    box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    hero = &rt.scene().createObject("Hero");
    hero->setTag("Player");
    hero->transform().setPosition({0, 10, 0});
    auto& capsule = hero->addComponent<CapsuleCollider>();
    capsule.center = {0, 0.9f, 0};
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    body = &hero->addComponent<RigidBody>();
    body->useGravity = false;
    anim = &hero->addComponent<Animator>();
    control = &hero->addComponent<FlyingControl>();
    control->maxHieght = 10.1f;
    auto& cam = rt.scene().createObject("FlyCam").addComponent<Camera>();
    cam.setEnabled(false);
    control->flyingCam = cam.refAs<Camera>();
    for (auto [name, field] : {std::pair{"FlightControls", &FlyingControl::flyinControls},
                               std::pair{"GroundControls", &FlyingControl::thirdPersonControls},
                               std::pair{"ActionButtons", &FlyingControl::ActionButtons}})
      control->*field = rt.scene().createObject(name).ref();
    fire = &box("Fire", {30, 0, 30}, {2, 2, 2}, true);
    fire->setTag("fire");
    rt.frame(0.02);
  }
  bool shown(const char* name) { return rt.scene().findPath(std::string("/") + name)->activeSelf(); }
  float height() const { return hero->transform().position().y; }
  void frames(int n) { rt.runFrames(n, 0.02); }

  SceneObject* hero = nullptr;
  RigidBody* body = nullptr;
  Animator* anim = nullptr;
  FlyingControl* control = nullptr;
  SceneObject* fire = nullptr;
};

TEST_F(FlyingControlTest, PendingRequestSwapsTheControlSetsOnlyWhileItLasts) {
  EXPECT_FALSE(shown("FlightControls"));
  EXPECT_TRUE(shown("GroundControls"));
  EXPECT_TRUE(shown("ActionButtons"));
  Game_Play::Fly = true;
  frames(1);
  EXPECT_TRUE(shown("FlightControls"));
  EXPECT_FALSE(shown("GroundControls"));
  EXPECT_FALSE(shown("ActionButtons"));
  Game_Play::Fly = false;
  frames(1);
  EXPECT_FALSE(shown("FlightControls"));
  EXPECT_TRUE(shown("GroundControls"));
  EXPECT_TRUE(shown("ActionButtons"));
}

TEST_F(FlyingControlTest, ClimbStepsUpToTheHeightLimitThenOnlyHolds) {
  control->FlyBtn(true);
  EXPECT_EQ(rt.log().lines(), std::vector<std::string>{"Flying bUTTON"});
  Game_Play::Fly = true;
  frames(5);  // 10.00 .. 10.08: each frame at or below 10.1 climbs 0.02
  EXPECT_NEAR(height(), 10.1f, 1e-4f);
  EXPECT_TRUE(anim->getBool("isFlying"));
  EXPECT_TRUE(body->isKinematic);
  EXPECT_TRUE(control->flyingCam->enabled());
  frames(1);  // 10.1 is still at most the limit (float rounding aside), one more step
  const float top = height();
  frames(10);
  EXPECT_FLOAT_EQ(height(), top) << "above the limit: no climb";
  EXPECT_TRUE(body->isKinematic) << "but still kinematic";
  EXPECT_TRUE(anim->getBool("isFlying"));
  EXPECT_TRUE(rt.log().contains("Flying bUTTON plus"));

  control->FlyBtn(false);
  rt.time().setTimeScale(0.0f);  // physics stands still: what moves is the sink step alone
  frames(3);
  EXPECT_NEAR(height(), top - 0.3f, 1e-4f);
  EXPECT_FALSE(anim->getBool("isFlying"));
  EXPECT_FALSE(body->isKinematic);
  EXPECT_TRUE(control->flyingCam->enabled()) << "the flight camera is never switched off here";
  EXPECT_TRUE(rt.log().contains("Flying bUTTON -"));
}

TEST_F(FlyingControlTest, TouchingAnythingButTheHeroClearsTheClimbButtonEveryFrame) {
  struct Case {
    float y;  // of the hero's feet; the sphere of 0.9 round the capsule's centre reaches them
    bool keeps;
  };
  for (const Case& c : {Case{-0.1f, false}, Case{0.0f, false}, Case{0.2f, true}, Case{10.0f, true}}) {
    hero->transform().setPosition({0, c.y, 0});
    control->FlyBtn(true);
    frames(1);
    EXPECT_EQ(control->canFly, c.keeps) << "feet at " << c.y;
  }
  // The climb step runs first and the test after it, in the same frame.
  hero->transform().setPosition({0, -0.1f, 0});
  Game_Play::Fly = true;
  control->FlyBtn(true);
  rt.time().setTimeScale(0.0f);  // the world does not push the hero out meanwhile
  frames(1);
  EXPECT_FALSE(control->canFly);
  EXPECT_NEAR(height(), -0.08f, 1e-4f) << "one step up, then cleared: still in the ground";
  frames(1);
  EXPECT_NEAR(height(), -0.18f, 1e-4f) << "and from then on it sinks";
}

TEST_F(FlyingControlTest, FireMakesTheHeroFlinchAtMostOnceASecondOfGameTime) {
  int hits = 0;
  auto stayInFire = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) {
      rt.contacts().push(ContactKind::TriggerStay, *hero->getComponent<Collider>(), *fire->getComponent<Collider>());
      frames(1);
      if (anim->consumeTrigger("hit")) ++hits;
    }
  };
  stayInFire(2.5);
  EXPECT_EQ(hits, 3) << "at the first stay and after each re-arm, 1 s apart";

  // Paused: no fixed steps, so no stays either, and the pending re-arm stands still.
  rt.time().setTimeScale(0.0f);
  frames(100);
  EXPECT_FALSE(control->fireEffect);
  rt.time().setTimeScale(1.0f);
  stayInFire(0.6);
  EXPECT_EQ(hits, 4);

  // Other volumes do nothing.
  control->fireEffect = true;
  fire->setTag("Fire");
  stayInFire(0.1);
  EXPECT_EQ(hits, 4);
}

}  // namespace
}  // namespace sky
