/*
 * Builds a cut-down gameplay scene in code for each case, steps it by hand and compares what
 * Level_Manager did to the objects, the store, the clock and the log. The stored keys are written
 * first, since the first frame starts the manager, which reads them, opens a cut scene and sets
 * the time limit. LevelsCheck, called directly after that, places the character and activates the
 * level. Probes on the activated objects write to one journal, from which the order is read.
 * Class-wide values outlive a scene, so each new one begins with a reset.
 */
#include "mission/Level_Manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "ads/AdsManagerAM.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ClassWide.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/scene/Look.h"
#include "engine/scene/Material.h"
#include "engine/store/StoredSettings.h"
#include "engine/ui/Text.h"
#include "mission/Dialough.h"
#include "mission/Instruction.h"
#include "tests/support/Probe.h"

namespace sky {
namespace {

// Pointers to members, so that one loop can fill ten separately named fields. The index is the
// level less one: kRoots[3] is L4.
const std::array<ObjectRef Level_Manager::*, 10> kRoots{&Level_Manager::L1, &Level_Manager::L2, &Level_Manager::L3,
                                                        &Level_Manager::L4, &Level_Manager::L5, &Level_Manager::L6,
                                                        &Level_Manager::L7, &Level_Manager::L8, &Level_Manager::L9,
                                                        &Level_Manager::L10};
// The start points, indexed in the same way; both arrays must stay in level order, or a level
// would be checked against another's start.
const std::array<ObjectRef Level_Manager::*, 10> kStarts{
    &Level_Manager::RL1, &Level_Manager::RL2, &Level_Manager::RL3, &Level_Manager::RL4, &Level_Manager::RL5,
    &Level_Manager::RL6, &Level_Manager::RL7, &Level_Manager::RL8, &Level_Manager::RL9, &Level_Manager::RL10};
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1};

// A gameplay scene cut down to what the level manager touches, with the stored keys given. The
// things LevelsCheck activates carry probes, so the order of activation can be read.
struct LevelScene {
  // Before the runtime: the probes still write into it as the scene is torn down.
  std::vector<std::string> journal;
  Runtime rt;
  Level_Manager* manager = nullptr;

  LevelScene(int level, int selectedCar = 0, int currentDriver = 0, bool withMaterials = true) {
    resetClassWideState();
    rt.log().setEcho(false);
    rt.store().setInt("Levels", level);
    rt.store().setInt("SelectedCar", selectedCar);
    rt.store().setInt("CurrentDriver", currentDriver);
    // Enemy at 5 and, below, a time scale of 0 are set against what start-up should leave, so that
    // finding 0 and 1 later proves the manager wrote them.
    rt.store().setInt("Enemy", 5);
    rt.time().setTimeScale(0.0f);

    SceneObject& root = rt.scene().createObject("Manager");
    root.addComponent<AudioSource>().clip = "click";
    manager = &root.addComponent<Level_Manager>();
    // A limit that no level has, so a value left alone can be told from one that was set.
    manager->time = 99.0f;
    manager->Envirnmnet = std::make_shared<Template>("Env", [](Scene& s) { return s.createDetached("Env"); });
    for (int l = 1; l <= 10; ++l) {
      manager->CutScene.push_back(make("Cut" + std::to_string(l), false).ref());
      manager->*kRoots[static_cast<std::size_t>(l - 1)] = probed("L" + std::to_string(l)).ref();
      SceneObject& start = make("RL" + std::to_string(l), true);
      // Each level has its own place and heading, so using the wrong start shows up: level 4 is at
      // x = 40 turned 36 degrees, level 10 at x = 100 turned 90.
      start.transform().setPosition({10.0f * static_cast<float>(l), 0, 5});
      start.transform().setRotation(eulerDegrees({0, 9.0f * static_cast<float>(l), 0}));
      manager->*kStarts[static_cast<std::size_t>(l - 1)] = start.ref();
    }
    for (int c = 0; c < 3; ++c) {
      SceneObject& character = probed("Character" + std::to_string(c));
      // The characters stand at x = -1, -2 and -3, away from every start point, so the one that
      // was moved is plain to see.
      character.transform().setPosition({-1.0f * static_cast<float>(c + 1), 0, 0});
      manager->SelectCharacter.push_back(character.ref());
    }
    SceneObject& body = make("Body", true);
    // Grey is neither costume colour, so a part still grey was never dressed.
    for (const char* part : {"Torso", "Head"}) body.createChild(part).addComponent<Look>().colour = kGrey;
    manager->charecterbody = body.ref();
    if (withMaterials) {
      // The order counts: red becomes entry 0 and green entry 1 of the list that CurrentDriver
      // chooses from.
      for (const glm::vec4& colour : {kRed, kGreen}) {
        auto& material = make("Costume", true).addComponent<Material>();
        material.colour = colour;
        manager->chacter_materials.push_back(material.refAs<Material>());
      }
    }
    manager->playercam = probed("PlayerCam").ref();
    manager->Hud_Canvas = probed("Hud").ref();
    // Made without a probe, so it never appears in enabledInOrder; tests ask active("FlyButton")
    // instead.
    manager->FlyButton = make("FlyButton", false).ref();
    manager->Level_Fail = make("Level_Fail", false).ref();
    manager->AdPopPup = make("AdPopPup", false).ref();
    manager->Timertext = make("Timer", true).addComponent<Text>().refAs<Text>();
    // The ad manager, with no ad network: an interstitial asked for is logged as not loaded.
    make("Ads", true).addComponent<AdsManagerAM>();
  }

  SceneObject& make(const std::string& name, bool active) {
    SceneObject& o = rt.scene().createObject(name);
    o.setActive(active);
    return o;
  }
  SceneObject& probed(const std::string& name) {
    // Created inactive before the probe is added, so the journal holds no wake-up until the
    // manager activates the object.
    SceneObject& o = make(name, false);
    auto& probe = o.addComponent<test::Probe>();
    probe.journal = &journal;
    probe.label = name;
    return o;
  }
  SceneObject& at(const std::string& path) { return *rt.scene().findPath(path); }
  bool active(const std::string& name) { return at("/" + name).activeSelf(); }
  // The objects that woke up, in order, without the frame numbers.
  std::vector<std::string> enabledInOrder() const {
    std::vector<std::string> out;
    // An entry such as Hud.onEnable@1 is cut at its first dot to Hud, so a probe's label must not
    // contain a dot.
    for (const auto& e : journal)
      if (e.find(".onEnable@") != std::string::npos) out.push_back(e.substr(0, e.find('.')));
    return out;
  }
  bool logged(const std::string& line) { return rt.log().contains(line); }
  long timesLogged(const std::string& line) {
    const auto& lines = rt.log().lines();
    // Compares whole lines, so the text passed in must be the complete log line.
    return std::count(lines.begin(), lines.end(), line);
  }
  int cutScenesActive() {
    int n = 0;
    for (const auto& c : manager->CutScene) n += c->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST(Level_ManagerTest, StartOpensTheLevelsCutSceneAndSetsItsTimeLimit) {
  struct Case {
    int level;
    float limit;  // 99: the editor value kept
  };
  // Both ends of the range, 1 and 10, are here, with 0, 11 and -4 outside it: those must keep 99
  // and open no cut scene, and still get through the rest of start-up.
  const Case cases[] = {{1, 150}, {2, 220}, {3, 150}, {4, 220}, {5, 280}, {6, 250}, {7, 250},
                        {8, 150}, {9, 300}, {10, 350}, {0, 99}, {11, 99}, {-4, 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE("Levels " + std::to_string(c.level));
    LevelScene s(c.level);
    s.rt.frame(0.02);
    EXPECT_EQ(s.rt.time().timeScale(), 1.0f);
    EXPECT_EQ(s.rt.store().getInt("Enemy"), 0);
    EXPECT_EQ(Level_Manager::instance.get().get(), s.manager);
    EXPECT_TRUE(Level_Manager::Add);
    EXPECT_NE(s.rt.scene().findPath("/Env"), nullptr) << "the environment is placed";
    EXPECT_TRUE(s.logged("a = " + std::to_string(c.level)));
    EXPECT_EQ(s.manager->a, c.level);
    // Exact equality is right here, because the countdown has not begun and the frame has taken
    // nothing off the limit.
    EXPECT_EQ(s.manager->time, c.limit);
    const bool isLevel = c.level >= 1 && c.level <= 10;
    EXPECT_EQ(s.cutScenesActive(), isLevel ? 1 : 0);
    if (isLevel) {
      EXPECT_TRUE(s.manager->CutScene[static_cast<std::size_t>(c.level - 1)]->activeSelf());
    }
    // Nothing of the level is shown before the briefing's OK.
    EXPECT_TRUE(s.enabledInOrder().empty());
  }
}

TEST(Level_ManagerTest, LevelsCheckPlacesTheCharacterAndShowsTheLevelInItsOrder) {
  struct Case {
    int level;
    int selectedCar;
    // The character expected at the start point, which need not be the one activated: level 1 with
    // car 2 moves Character0 but wakes Character2.
    const char* moved;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      // Levels 1 and 2 move the first character, whichever one is played, and wake the HUD last.
      {1, 2, "Character0", {"PlayerCam", "Character2", "Hud", "L1"}},
      {2, 0, "Character0", {"PlayerCam", "Character0", "Hud", "L2"}},
      {3, 2, "Character2", {"PlayerCam", "Hud", "Character2", "L3"}},
      {4, 1, "Character1", {"PlayerCam", "Hud", "Character1", "L4"}},
      {10, 0, "Character0", {"PlayerCam", "Hud", "Character0", "L10"}},
      // A stored car outside the list plays the first character.
      {5, 7, "Character0", {"PlayerCam", "Hud", "Character0", "L5"}},
      {2, -3, "Character0", {"PlayerCam", "Character0", "Hud", "L2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("Levels " + std::to_string(c.level) + ", SelectedCar " + std::to_string(c.selectedCar));
    LevelScene s(c.level, c.selectedCar);
    s.rt.frame(0.02);
    // Called straight from the test, as the scene has no briefing to confirm.
    s.manager->LevelsCheck();
    EXPECT_EQ(s.enabledInOrder(), c.order);
    const SceneObject& start = s.at("/RL" + std::to_string(c.level));
    for (int i = 0; i < 3; ++i) {
      const std::string name = "Character" + std::to_string(i);
      const SceneObject& character = s.at("/" + name);
      if (name == c.moved) {
        EXPECT_EQ(character.transform().position(), start.transform().position()) << name;
        // A quaternion and its negative are the same rotation, so the size of the dot product is
        // compared with 1 and its sign is ignored.
        EXPECT_GT(std::abs(glm::dot(character.transform().rotation(), start.transform().rotation())), 1.0f - 1e-6f) << name;
      } else {
        EXPECT_EQ(character.transform().position(), glm::vec3(-1.0f * static_cast<float>(i + 1), 0, 0))
            << name << " stays where it stands";
      }
    }
    EXPECT_EQ(s.active("FlyButton"), c.level == 4) << "the fly button is level 4's";
  }
  // Start-up must survive such a level too, since the frame runs before LevelsCheck is called.
  LevelScene outOfRange(12);
  outOfRange.rt.frame(0.02);
  outOfRange.manager->LevelsCheck();
  EXPECT_TRUE(outOfRange.enabledInOrder().empty()) << "a level outside 1..10 begins nothing";
}

TEST(Level_ManagerTest, CostumeComesFromTheStoredDriverAndAnOutOfRangeOneWearsTheFirst) {
  struct Case {
    int driver;
    glm::vec4 colour;
    bool complaint;
  };
  // With two costumes the valid entries are 0 and 1. The value 2 is the first past the end, -1 the
  // first below, and 1 << 30 stands for a wildly wrong stored number.
  const Case cases[] = {{0, kRed, false}, {1, kGreen, false}, {2, kRed, true}, {-1, kRed, true}, {1 << 30, kRed, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("CurrentDriver " + std::to_string(c.driver));
    LevelScene s(2, 0, c.driver);
    s.rt.frame(0.02);
    for (const char* part : {"/Body/Torso", "/Body/Head"})
      EXPECT_EQ(s.at(part).getComponent<Look>()->colour, c.colour) << part;
    // Compared with the flag both ways, so a valid driver must also leave the log without this
    // complaint.
    EXPECT_EQ(s.logged("stored \"CurrentDriver\" = " + std::to_string(c.driver) + " is outside 0..1: using entry 0"),
              c.complaint);
  }
  // No materials at all: entry 0 does not exist either, so falling back to it is impossible and a
  // different message is expected.
  LevelScene none(2, 0, 0, false);
  none.rt.frame(0.02);
  EXPECT_EQ(none.at("/Body/Torso").getComponent<Look>()->colour, kGrey) << "no costumes: the body stays as it is";
  EXPECT_TRUE(none.logged("stored \"CurrentDriver\" = 0 has no list entry to choose: the list is empty"));
  EXPECT_EQ(none.manager->a, 2) << "start-up goes on";
}

TEST(Level_ManagerTest, CountdownWaitsForTheBriefingThenFailsOnceAndTheAdWaitsForTime) {
  LevelScene s(8);
  s.rt.frame(0.02);
  s.rt.runFrames(50, 0.02);
  EXPECT_EQ(s.manager->time, 150.0f) << "still until the briefing is confirmed";
  EXPECT_EQ(s.manager->Timertext->text, "");

  // Set by hand in place of a confirmed briefing; the countdown runs only while this static is
  // true.
  Instruction::TimeTrue = true;
  // Shortens the wait: 24 frames of 0.02 s take 0.48 off, and the 25th uses up the rest.
  s.manager->time = 0.5f;
  s.rt.runFrames(24, 0.02);  // 0.02 s left
  EXPECT_EQ(s.manager->Timertext->text, "0");
  EXPECT_FALSE(s.active("Level_Fail"));
  s.rt.frame(0.02);
  // All in the frame the time ran out.
  EXPECT_EQ(s.rt.time().timeScale(), 0.0f);
  EXPECT_TRUE(s.active("Level_Fail"));
  EXPECT_TRUE(s.active("AdPopPup"));
  EXPECT_TRUE(s.manager->adchk);
  EXPECT_FALSE(Level_Manager::Add);

  // Six seconds of frames at time scale 0 add no game time, so the delay before the ad does not
  // move.
  s.rt.runFrames(300, 0.02);
  EXPECT_TRUE(s.active("AdPopPup")) << "the interstitial waits while time is frozen";
  // The manager's own first request failed when it started; nothing has asked since.
  const std::string notLoaded = "HandleInterstitialFailedToLoad event received with message: no ad network in this scene";
  EXPECT_EQ(s.timesLogged(notLoaded), 1);

  // Time runs again: the failure step does not come back, and the ad is asked for 1 s later.
  s.at("/Level_Fail").setActive(false);
  // Level_Fail was switched off just before this, so a second run of the failure step would give
  // itself away by switching it on or by freezing time again.
  s.rt.time().setTimeScale(1.0f);
  // 0.98 s of game time, just short of the delay; the three frames after the check bring it to
  // 1.04 s.
  s.rt.runFrames(49, 0.02);
  EXPECT_TRUE(s.active("AdPopPup"));
  s.rt.runFrames(3, 0.02);
  EXPECT_FALSE(s.active("AdPopPup"));
  EXPECT_EQ(s.timesLogged(notLoaded), 2) << "showad asked for the interstitial";
  EXPECT_FALSE(s.active("Level_Fail")) << "the failure step runs once";
  EXPECT_EQ(s.rt.time().timeScale(), 1.0f);
  // 52 running frames take the time from about 0 to about -1.04, which the text shows as -1.
  EXPECT_LT(s.manager->time, -0.9f) << "the countdown itself goes on below 0";
  EXPECT_EQ(s.manager->Timertext->text, "-1");
}

TEST(Level_ManagerTest, SkipShowsTheBriefingPutsEveryCutSceneAwayAndLetsTimeRun) {
  LevelScene s(3);
  SceneObject& briefing = s.make("Briefing", true);
  briefing.addComponent<AudioSource>();
  auto& instruction = briefing.addComponent<Instruction>();
  // Starts switched off, so finding it active afterwards is the work of SkipScene.
  SceneObject& panel = s.make("Panel", false);
  auto& box = panel.addComponent<Dialough>();
  box.DlgBar_Text = panel.addComponent<Text>().refAs<Text>();
  instruction.Inst = box.refAs<Dialough>();
  instruction.isntruction_penal = panel.ref();
  instruction.isntructionCanvas = briefing.ref();
  s.rt.frame(0.02);
  s.rt.frame(0.02);  // the briefing has read its level
  // Level 3 has opened its own cut scene, entry 2. A second one is opened here, so closing only
  // the current level's would leave one active.
  s.manager->CutScene[0]->setActive(true);
  // Frozen first, since start-up has already set the scale to 1 and the check below would
  // otherwise pass without SkipScene touching it.
  s.rt.time().setTimeScale(0.0f);

  s.manager->SkipScene();
  EXPECT_TRUE(panel.activeSelf());
  // No frame has run since the call, so the first character must have been written within
  // SkipScene itself.
  EXPECT_EQ(box.DlgBar_Text->text, "A") << "typing starts at once";
  EXPECT_EQ(s.cutScenesActive(), 0);
  EXPECT_EQ(s.rt.time().timeScale(), 1.0f);
  // The count covers the whole run, so it also shows that start-up played nothing.
  EXPECT_EQ(s.rt.audio().played().size(), 1u) << "the click";
}

}  // namespace
}  // namespace sky
