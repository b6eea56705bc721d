/*
 * Checks the handlers of the gameplay panel: flight, run, electric and laser effects, and the menu
 * buttons chosen by name. Most handlers act at once on the scene, the animator, the sound or
 * class-wide flags, so those tests look at the result without running a frame; the run is
 * different, since its flag makes later frames move the hero. A scene change is only recorded as a
 * request and is read back from there. A second rig repeats the run with physics, where the ground
 * and a wall limit the movement.
 */
#include "hero/Game_Play.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ClassWide.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/Image.h"
#include "objectives/Level_Complete.h"
#include "engine/physics/CharacterCapsule.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace sky {
namespace {

// The panel with a hero (tagged "Player", animator, rigid body) and the objects its handlers
// switch, all made in code.
class Game_PlayTest : public ::testing::Test {
 protected:
  Game_PlayTest() {
    // Fly, Force and CurrentForce are shared by all panels and would otherwise keep the values of
    // the test before.
    resetClassWideState();
    rt.log().setEcho(false);
    hero = &rt.scene().createObject("Hero");
    hero->setTag("Player");
    animator = &hero->addComponent<Animator>();
    body = &hero->addComponent<RigidBody>();
    SceneObject& hud = rt.scene().createObject("HUD");
    hud.addComponent<AudioSource>().clip = "click";
    panel = &hud.addComponent<Game_Play>();
    // Each row names a panel field, the object to create for it and whether that object starts
    // active. Only PlayerCam does, so both directions of the camera switch can be seen.
    for (auto [field, name, active] : std::initializer_list<std::tuple<ObjectRef Game_Play::*, const char*, bool>>{
             {&Game_Play::ElectricPartical, "ElectricPartical", false},
             {&Game_Play::ElectricPartical1, "ElectricPartical1", false},
             {&Game_Play::Pause_Penal, "Pause_Penal", false},
             {&Game_Play::Effect_image, "Effect_image", false},
             {&Game_Play::Partical_Effect, "Partical_Effect", false},
             {&Game_Play::FlyCamera, "FlyCamera", false},
             {&Game_Play::PlayerCam, "PlayerCam", true},
             {&Game_Play::WindEffectImage, "WindEffectImage", false},
             {&Game_Play::JoyStick_FlyControl, "JoyStick_FlyControl", false},
             {&Game_Play::lazerEffect, "lazerEffect", false}}) {
      SceneObject& o = rt.scene().createObject(name);
      o.setActive(active);
      panel->*field = o.ref();
    }
    panel->current = rt.scene().createObject("RunSound").addComponent<AudioSource>().refAs<AudioSource>();
    panel->Elctric = rt.scene().createObject("ZapSound").addComponent<AudioSource>().refAs<AudioSource>();
    for (const char* name : {"Run", "Kick"}) {
      SceneObject& button = rt.scene().createObject(name);
      button.addComponent<Image>();
      panel->Button.push_back(button.ref());
    }
    // A count other than zero, stored before the first frame, so that the reset to 0 can be told
    // from a key that was never set.
    rt.store().setInt("Enemy", 3);
    // The panel starts in this frame, so the hero, its tag and the wired fields must all be in
    // place before it.
    rt.frame(kFrame);
  }

  static constexpr double kFrame = 1.0 / 60.0;
  bool active(const char* name) { return rt.scene().findPath(std::string("/") + name)->activeSelf(); }
  // Looks at the Image components, not at whether the buttons are active. With an empty button
  // list it returns true.
  bool imagesShown() {
    bool all = true;
    for (const ObjectRef& b : panel->Button) all = all && b->getComponent<Image>()->enabled();
    return all;
  }

  // Owns the scene and with it the objects the pointers below refer to, so they are valid only as
  // long as it lives.
  Runtime rt;
  SceneObject* hero = nullptr;
  Animator* animator = nullptr;
  RigidBody* body = nullptr;
  Game_Play* panel = nullptr;
};

TEST_F(Game_PlayTest, StartResetsTheEnemyCountAndFindsTheHero) {
  EXPECT_EQ(rt.store().getInt("Enemy"), 0);
  EXPECT_TRUE(rt.log().contains("Enmey Value0"));
  EXPECT_EQ(panel->rb.get(), hero);
}

TEST_F(Game_PlayTest, FlyAndFlyNotEachRequestAToggleAndSwitchCamerasJoystickAndImages) {
  panel->fly();
  EXPECT_TRUE(Game_Play::Fly);
  EXPECT_TRUE(animator->getBool("IdleFly"));
  EXPECT_FALSE(body->useGravity);
  EXPECT_TRUE(active("JoyStick_FlyControl"));
  EXPECT_TRUE(active("FlyCamera"));
  EXPECT_FALSE(active("PlayerCam"));
  EXPECT_FALSE(imagesShown());
  // The lift is a direct move from y = 0, made in the call itself; no frame has run since.
  EXPECT_EQ(hero->transform().position().y, 7.0f);

  // Nothing in this rig consumes the request, so it is cleared by hand; otherwise the check after
  // flyNot() would pass on the old value.
  Game_Play::Fly = false;  // the flight toggle took the request
  panel->Effect_image->setActive(true);
  animator->setBool("fly", true);
  panel->flyNot();
  EXPECT_TRUE(Game_Play::Fly) << "landing is a toggle request too";
  EXPECT_FALSE(animator->getBool("fly"));
  EXPECT_FALSE(animator->getBool("IdleFly"));
  EXPECT_TRUE(body->useGravity);
  EXPECT_FALSE(active("JoyStick_FlyControl"));
  EXPECT_FALSE(active("FlyCamera"));
  EXPECT_TRUE(active("PlayerCam"));
  EXPECT_FALSE(active("Effect_image"));
  EXPECT_TRUE(imagesShown());
}

TEST_F(Game_PlayTest, FlyTwiceLiftsTheHeroEachTimeAndWorksWithNoButtons) {
  panel->Button.clear();
  panel->fly();
  panel->fly();
  // Two lifts of 7 add up; a second request is not ignored while the first is pending.
  EXPECT_EQ(hero->transform().position().y, 14.0f);
  EXPECT_TRUE(active("FlyCamera"));
  EXPECT_TRUE(active("JoyStick_FlyControl"));
}

TEST_F(Game_PlayTest, RunPushesTheHeroAlongItsForwardAxisInGameTime) {
  hero->transform().setRotation(eulerDegrees({0, 90, 0}));  // forward is +X now
  panel->Run();
  EXPECT_TRUE(Game_Play::Force);
  EXPECT_TRUE(animator->getBool("waik"));
  EXPECT_TRUE(active("WindEffectImage"));
  EXPECT_TRUE(active("Partical_Effect"));
  rt.runFrames(120, kFrame);  // 2 s
  // 120 frames of 1/60 s at the panel's default speed give 2000 units, so that speed is 1000 a
  // second. The tolerance covers the rounding of 120 added steps.
  EXPECT_NEAR(hero->transform().position().x, 2000.0f, 0.5f);
  EXPECT_NEAR(hero->transform().position().z, 0.0f, 1e-3f);

  // The run is still switched on here, so only the stopped game time holds the hero in place.
  rt.time().setTimeScale(0.0f);
  rt.runFrames(60, kFrame);
  EXPECT_NEAR(hero->transform().position().x, 2000.0f, 0.5f) << "paused: no push";

  panel->Runfreez();
  // Time runs again before the last check, so the hero now stands still because the run was ended.
  rt.time().setTimeScale(1.0f);
  rt.runFrames(60, kFrame);
  EXPECT_NEAR(hero->transform().position().x, 2000.0f, 0.5f);
  EXPECT_FALSE(Game_Play::Force);
  EXPECT_FALSE(active("WindEffectImage"));
}

TEST_F(Game_PlayTest, ElectricAndLaserSwitchTheirEffectsAndSounds) {
  panel->Elactric();
  EXPECT_TRUE(Game_Play::CurrentForce);
  EXPECT_TRUE(animator->getBool("Elc"));
  EXPECT_TRUE(active("ElectricPartical") && active("ElectricPartical1") && active("Effect_image"));
  panel->Elactricfreez();
  EXPECT_FALSE(Game_Play::CurrentForce);
  EXPECT_FALSE(active("ElectricPartical") || active("ElectricPartical1") || active("Effect_image"));
  panel->LazerOn();
  EXPECT_TRUE(active("lazerEffect") && active("Effect_image"));
  panel->LazerOff();
  EXPECT_FALSE(active("lazerEffect") || active("Effect_image"));
  // Four handlers were called but only three sounds played: ending the electric effect is silent.
  EXPECT_EQ(rt.audio().played().size(), 3u) << "electric, laser on, laser off";
}

TEST_F(Game_PlayTest, PauseAndResumeAndNamesThatDoNotMatchExactly) {
  struct Case {
    const char* name;
    bool panelShown;
    float timeScale;
    float volume;
  };
  // Each row starts from the state the row before left. The name with a trailing space and the
  // empty name follow Resume and must leave the game running; the last row shows that Pause still
  // works after them.
  const Case cases[] = {{"Pause", true, 0, 0}, {"pause", true, 0, 0}, {"Resume", false, 1, 1},
                        {"Pause ", false, 1, 1}, {"", false, 1, 1},   {"Pause", true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.name + "\"");
    panel->OnClickFunction(c.name);
    EXPECT_EQ(active("Pause_Penal"), c.panelShown);
    EXPECT_EQ(rt.time().timeScale(), c.timeScale);
    EXPECT_EQ(rt.audio().masterVolume(), c.volume);
  }
}

TEST_F(Game_PlayTest, NextRaisesTheLevelAndReloadsOrGoesHomeAboveNine) {
  struct Case {
    std::int32_t level;
    std::int32_t stored;
    const char* scene;
  };
  constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
  // The raised level decides: 8 becomes 9 and reloads, 9 becomes 10 and goes home. The largest
  // value stays as it is, since adding one would overflow.
  const Case cases[] = {{4, 5, "Gameplay"}, {8, 9, "Gameplay"}, {9, 10, "Main_Menu"},
                        {10, 11, "Main_Menu"}, {-5, -4, "Gameplay"}, {top, top, "Main_Menu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("Levels " + std::to_string(c.level));
    rt.store().setInt("Levels", c.level);
    // Time, sound and Adss are set to the opposite of what is expected, so each row proves that
    // Next changed them.
    rt.time().setTimeScale(0.0f);
    rt.audio().setMasterVolume(0.0f);
    Level_Complete::Adss = false;
    panel->OnClickFunction("Next");
    EXPECT_EQ(rt.store().getInt("Levels"), c.stored);
    // The request is optional, so the test must stop here if it is empty rather than dereference
    // it below.
    ASSERT_TRUE(rt.scenes().request());
    EXPECT_EQ(*rt.scenes().request(), c.scene);
    EXPECT_EQ(rt.time().timeScale(), 1.0f);
    EXPECT_EQ(rt.audio().masterVolume(), 1.0f);
    EXPECT_TRUE(Level_Complete::Adss);
  }
}

TEST_F(Game_PlayTest, RestartAndHomeLoadTheirScenesAndTurnTheSoundOnButLeaveTime) {
  for (const auto& [name, scene] : {std::pair{"Restart", "Gameplay"}, std::pair{"Home", "Main_Menu"}}) {
    rt.time().setTimeScale(0.0f);
    rt.audio().setMasterVolume(0.0f);
    panel->OnClickFunction(name);
    ASSERT_TRUE(rt.scenes().request());
    EXPECT_EQ(*rt.scenes().request(), scene);
    EXPECT_EQ(rt.audio().masterVolume(), 1.0f);
    // Unlike Next, these two leave a paused game paused.
    EXPECT_EQ(rt.time().timeScale(), 0.0f);
  }
}


// Run on the Bullet world: a hero with its capsule on the ground, pushed by Run alone.
struct RunWorld {
  RunWorld() {
    resetClassWideState();
    s.box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    // The hero is built outside the scene and attached once its capsule has its final size.
    auto h = s.rt.scene().createDetached("Hero");
    h->setTag("Player");
    // Just above the ground, whose top is at y = 0: centre -0.5 plus half its height of 1.
    h->transform().setPosition({0, 0.02f, 0});
    auto& c = h->addComponent<CharacterCapsule>();
    c.center = {0, 0.9f, 0};
    c.radius = 0.4f;
    c.height = 1.8f;
    hero = &s.rt.scene().attach(std::move(h));
    panel = &s.rt.scene().createObject("HUD").addComponent<Game_Play>();
    panel->speed = 10.0f;
    // The panel finds the hero in this frame. The run is switched on only afterwards, so the hero
    // has not been pushed yet when a test takes its starting position.
    s.rt.frame(1.0 / 60.0);
    // Sets the flag directly, since the effect objects that Run() switches are not wired up in
    // this rig.
    Game_Play::Force = true;
  }
  glm::vec3 at() const { return hero->transform().position(); }
  test::PhysicsScene s;
  SceneObject* hero = nullptr;
  Game_Play* panel = nullptr;
};

TEST(Game_PlayRunTest, InOpenSpaceTheRunIsSpeedTimesFrameTimeAlongForward) {
  RunWorld w;
  w.hero->transform().setRotation(eulerDegrees({0, 90, 0}));
  const glm::vec3 from = w.at();
  w.s.rt.runFrames(60, 1.0 / 60.0);
  // 60 frames x 1/60 s x speed 10 = 10 units.
  EXPECT_NEAR(w.at().x - from.x, 10.0f, 0.01f);
  EXPECT_NEAR(w.at().z, from.z, 1e-3f);
  EXPECT_NEAR(w.at().y, from.y, 0.03f);
}

TEST(Game_PlayRunTest, TheRunStopsAtAWallAndSlidesAlongItInsteadOfPassingThrough) {
  struct Case {
    const char* what;
    float speed;
    float heading;  // degrees from +Z towards +X
  };
  // A wall whose face is at z = 5. Even a thousand units a second never carries the hero through.
  const Case cases[] = {{"straight at it", 10, 0}, {"at an angle", 10, 30}, {"a thousand a second", 1000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunWorld w;
    // Centre z = 6 less half the depth of 2 puts the face at 5. It reaches from x = -50 to 50, so
    // the hero cannot slide round its end in the time given.
    w.s.box("Wall", {0, 2, 6}, {100, 4, 2});
    w.panel->speed = c.speed;
    w.hero->transform().setRotation(eulerDegrees({0, c.heading, 0}));
    // Two seconds at speed 10 would cover 20 units, far past the wall. At 1000 a single frame
    // covers about 16.7, more than the wall's depth, so testing only the end of each step would
    // miss it.
    w.s.rt.runFrames(120, 1.0 / 60.0);
    // The hero's position is the capsule's axis, so it stops one radius short of the face: 5 - 0.4
    // = 4.6.
    EXPECT_LT(w.at().z, 5.0f - 0.4f + 1e-3f) << "in front of the wall";
    EXPECT_GT(w.at().z, 4.4f) << "ran right up to it";
    if (c.heading > 0) {
      // At 30 degrees the hero meets the wall after about 0.53 s, at x near 2.7. Getting past 3
      // therefore takes movement along the wall.
      EXPECT_GT(w.at().x, 3.0f) << "slid along the wall";
    }
  }
}

}  // namespace
}  // namespace sky
