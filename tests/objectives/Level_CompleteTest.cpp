/*
 * Runs Level_Complete on the hero and checks its two ways to a completion: the stored "Enemy"
 * count equalling the number set for the stored "Levels", and the hero entering the volume tagged
 * InjuredFinish. Either one records the level at once, then after 3 s of game time pays 300 into
 * "Secore", shows the panel and stops time and sound. The tests write stored values or push
 * contacts, then run fixed 0.02 s frames, so waits can be checked to the frame. A completion
 * leaves time stopped, so a test that goes on must first set it running.
 */
#include "objectives/Level_Complete.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "ads/AdsManagerAM.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/ClassWide.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ContactQueue.h"
#include "engine/store/StoredSettings.h"

namespace sky {
namespace {

// The hero with Level_Complete and the objects of a hospital rescue, as the level starts: the
// girl lying in the level, everything else hidden; two volumes the hero can meet.
class Level_CompleteTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.02;

  Level_CompleteTest() {
    // Adss is static and outlives a Runtime. A test that ends with it lowered would otherwise
    // leave the count check disarmed for the next one.
    resetClassWideState();
    rt.log().setEcho(false);
    auto& hero = rt.scene().createObject("Hero");
    hero.setTag("Player");
    heroCollider = &hero.addComponent<CapsuleCollider>();
    completion = &hero.addComponent<Level_Complete>();
    auto& level = rt.scene().createObject("Level");
    // Pairs each object's name with the member that refers to it, so one loop creates the object,
    // sets the reference and files it under the same name for active().
    const std::pair<const char*, ObjectRef Level_Complete::*> refs[] = {
        {"AdPopPup", &Level_Complete::AdPopPup},
        {"complete", &Level_Complete::complete},
        {"InjuredGirl", &Level_Complete::InjuredGirl},
        {"HospitalDropCube", &Level_Complete::HospitalDropCube},
        {"HospitalDropGirl", &Level_Complete::HospitalDropGirl},
        {"playerhandGirl", &Level_Complete::playerhandGirl},
    };
    for (const auto& [name, field] : refs) {
      auto& o = level.createChild(name);
      o.setActive(std::string(name) == "InjuredGirl");
      completion->*field = o.ref();
      objects[name] = &o;
    }
    for (const char* tag : {"Player1", "InjuredFinish", "Player2"}) {
      auto& v = level.createChild(std::string(tag) + "Volume");
      v.setTag(tag);
      v.addComponent<BoxCollider>().isTrigger = true;
      // Volumes are filed under their tag, not their object name: enter("Player1") finds the
      // object called "Player1Volume".
      objects[tag] = &v;
    }
    ads = &rt.scene().createObject("Ads").addComponent<AdsManagerAM>();
    // Runs after the references are set, so the components go through their first frame with their
    // fields filled.
    rt.frame(kFrame);
  }

  bool active(const char* name) { return objects.at(name)->activeSelf(); }
  // Nothing moves: the contact is queued by hand and handled in the one frame that follows. No
  // exit is pushed, so the same volume can be entered again straight away.
  void enter(const char* tag) {
    rt.contacts().push(ContactKind::TriggerEnter, *heroCollider, *objects.at(tag)->getComponent<Collider>());
    rt.frame(kFrame);
  }
  // Adding 0.5 rounds to the nearest frame. A quotient that lands just under a whole number, such
  // as 1.9999 for 0.04 s, would otherwise be cut to one frame too few.
  void seconds(double s) { rt.runFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }
  int pref(const char* key) { return rt.store().getInt(key); }
  void pref(const char* key, int value) { rt.store().setInt(key, value); }
  bool logged(const std::string& line) {
    const auto& lines = rt.log().lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Both must be zero, so a completion that stopped time but left the sound on would not pass.
  bool frozen() { return rt.time().timeScale() == 0.0f && rt.audio().masterVolume() == 0.0f; }
  void resume() {
    rt.time().setTimeScale(1.0f);
    rt.audio().setMasterVolume(1.0f);
  }

  // The scene in rt owns the objects; the pointers below are borrowed and hold only as long as rt
  // does.
  Runtime rt;
  Collider* heroCollider = nullptr;
  Level_Complete* completion = nullptr;
  AdsManagerAM* ads = nullptr;
  std::map<std::string, SceneObject*> objects;
};

TEST_F(Level_CompleteTest, CountLevelsCompleteOnTheirExactCount) {
  const std::pair<int, int> table[] = {{3, 2}, {5, 4}, {7, 2}, {9, 3}, {10, 4}};
  for (const auto& [level, count] : table) {
    SCOPED_TRACE("level " + std::to_string(level));
    // The previous row lowered the flag, and while it is down a matching count does nothing. The
    // panel and pop-up are hidden too, so that finding them shown later proves this row's
    // completion.
    Level_Complete::Adss = true;
    completion->adchk = false;
    objects.at("AdPopPup")->setActive(false);
    objects.at("complete")->setActive(false);
    resume();
    pref("Levels", level);
    pref("Unlock", 0);
    pref("Secore", 1000);
    // A full second at one below the count gives the check many frames in which to fire too early.
    pref("Enemy", count - 1);
    seconds(1);
    EXPECT_EQ(pref("Unlock"), 0) << "one short of the count";

    pref("Enemy", count);
    // One frame is enough, as the stored count is compared while frames run and no event announces
    // the change.
    rt.frame(kFrame);
    EXPECT_EQ(pref("Unlock"), level) << "recorded the moment the count is reached";
    EXPECT_FALSE(Level_Complete::Adss);
    EXPECT_EQ(completion->a, level);
    // 2.96 s is 148 frames and the 0.04 s below adds 2, which makes 150 frames or 3 s after the
    // frame that saw the count. The panel must still be hidden at 148 and shown at 150.
    seconds(2.96);
    EXPECT_FALSE(active("complete")) << "3 s of game time first";
    EXPECT_EQ(pref("Secore"), 1000);
    seconds(0.04);
    EXPECT_TRUE(active("complete"));
    EXPECT_TRUE(active("AdPopPup"));
    // 1000 from the setup plus the 300 of one completion.
    EXPECT_EQ(pref("Secore"), 1300);
    EXPECT_EQ(pref("Enemy"), 0);
    EXPECT_TRUE(frozen());
    EXPECT_FALSE(logged("a = " + std::to_string(level))) << "no log line on this path";
  }
}

TEST_F(Level_CompleteTest, NoCompletionByCountPastTheNumberOrInLevelsWithoutOne) {
  // Level 3 with the count jumping from 1 to 3, and every level that has no count.
  const std::pair<int, std::vector<int>> cases[] = {
      {3, {1, 3, 4}}, {1, {0, 1, 2, 3, 4, 5}}, {2, {0, 2, 4}}, {4, {0, 1, 2, 3, 4, 5}},
      {6, {2, 4}},    {8, {2, 3, 4}},          {11, {2, 4}},
  };
  for (const auto& [level, counts] : cases) {
    pref("Levels", level);
    for (int c : counts) {
      pref("Enemy", c);
      // 4 s outlasts the 3 s wait, so a completion started by mistake would have paid and shown
      // the panel by the checks at the end.
      seconds(4);
    }
    // The flag drops as soon as a completion by count begins, so finding it still up shows that
    // none began at this level.
    EXPECT_TRUE(Level_Complete::Adss) << "level " << level;
  }
  EXPECT_EQ(pref("Unlock"), 0);
  EXPECT_EQ(pref("Secore"), 0);
  EXPECT_FALSE(active("complete"));
  EXPECT_EQ(completion->runningSequences(), 0u);
}

TEST_F(Level_CompleteTest, TheCheckStaysDisarmedUntilNextOrStart) {
  pref("Levels", 3);
  pref("Enemy", 2);
  seconds(3.1);
  ASSERT_TRUE(frozen());
  ASSERT_EQ(pref("Secore"), 300);

  // "Restart": the same level again with the flag still down; the count is reached again.
  resume();
  // The payment set the count back to 0, so it has to be written again to match level 3. With the
  // flag down it then stays at 2 and the score stays at 300.
  pref("Enemy", 2);
  seconds(5);
  EXPECT_EQ(pref("Secore"), 300);
  EXPECT_EQ(pref("Enemy"), 2);

  Level_Complete::Adss = true;  // what "Next" does
  // The count is still 2 from before, so raising the flag is enough for the very next frame to
  // complete the level again.
  rt.frame(kFrame);
  EXPECT_FALSE(Level_Complete::Adss);
  seconds(3.1);
  EXPECT_EQ(pref("Secore"), 600);

  // The handler bound as "start" re-arms it as well, and lets time run.
  pref("Enemy", 2);
  // Called by name, the way a bound button reaches it. No frame runs in between, so the flag can
  // be seen up before the check lowers it again.
  ASSERT_TRUE(rt.callHandler(*completion, "start"));
  EXPECT_TRUE(Level_Complete::Adss);
  EXPECT_EQ(rt.time().timeScale(), 1.0f);
  seconds(3.1);
  EXPECT_EQ(pref("Secore"), 900);
}

TEST_F(Level_CompleteTest, HospitalDropCompletesEvenOutsideTheLevelRange) {
  // Neither level completes by count, and 11 also lies past the range that is recorded. The drop
  // must work in both.
  for (int level : {1, 11}) {
    SCOPED_TRACE("level " + std::to_string(level));
    pref("Levels", level);
    pref("Unlock", 0);
    // The first round ends with time stopped, and the 3 s wait of the second would never run out.
    resume();
    enter("Player1");
    EXPECT_FALSE(active("InjuredGirl"));
    EXPECT_TRUE(active("HospitalDropCube"));
    EXPECT_TRUE(active("playerhandGirl"));

    enter("InjuredFinish");
    EXPECT_TRUE(active("HospitalDropGirl"));
    EXPECT_FALSE(active("playerhandGirl"));
    // "Unlock" was set to 0 for this round, so 0 at level 11 means that nothing was written.
    EXPECT_EQ(pref("Unlock"), level == 11 ? 0 : level) << "written only for 1..10";
    EXPECT_EQ(completion->a, level);
    seconds(3);
    EXPECT_TRUE(active("complete"));
    EXPECT_TRUE(frozen());
  }
  EXPECT_EQ(pref("Secore"), 600);
  EXPECT_FALSE(logged("a = 1"));
}

TEST_F(Level_CompleteTest, DropWithoutPickUpAndOtherTagsDoNothingElse) {
  pref("Levels", 1);
  enter("Player2");
  seconds(4);
  EXPECT_EQ(completion->runningSequences(), 0u);
  EXPECT_TRUE(active("InjuredGirl"));

  // The drop hides the carried girl whoever showed her, but it does not touch the girl lying in
  // the level, as that belongs to the pick-up.
  objects.at("playerhandGirl")->setActive(true);  // shown by something else
  enter("InjuredFinish");
  EXPECT_FALSE(active("playerhandGirl"));
  EXPECT_TRUE(active("InjuredGirl")) << "never picked up";
  EXPECT_EQ(pref("Unlock"), 1);
  EXPECT_EQ(pref("Enemy"), 0);
}

TEST_F(Level_CompleteTest, TwoDropsASecondApartPayTwiceWithOnePopUp) {
  pref("Levels", 1);
  pref("Enemy", 5);  // the rescue path leaves the count alone
  // The first sequence ends 150 frames after this drop and the second drop comes 51 frames after
  // it, so the second sequence has 51 frames, 1.02 s, left when time stops.
  enter("InjuredFinish");
  seconds(1);
  enter("InjuredFinish");
  seconds(2.1);
  EXPECT_TRUE(frozen()) << "the first sequence froze time";
  EXPECT_EQ(pref("Secore"), 300);
  // These frames add no game time, so neither the second sequence nor the pending interstitial
  // call gets any closer.
  seconds(10);
  EXPECT_EQ(pref("Secore"), 300) << "the second waits while time stands still";
  EXPECT_TRUE(active("AdPopPup")) << "and the interstitial call is pending";

  resume();  // "Resume"
  // 45 frames, still short of the 51 needed; the 0.2 s below adds 10 and passes them.
  seconds(0.9);
  EXPECT_EQ(pref("Secore"), 300);
  EXPECT_TRUE(active("AdPopPup"));
  seconds(0.2);
  // Both were 1 s of running time away: the second sequence and the interstitial call.
  EXPECT_EQ(pref("Secore"), 600);
  EXPECT_FALSE(active("AdPopPup"));
  EXPECT_TRUE(frozen()) << "the second sequence froze time again";
  EXPECT_EQ(pref("Enemy"), 5);
  // The second sequence stopped time again. Two more running seconds would give another pop-up or
  // a late sequence the chance to appear.
  resume();
  seconds(2);
  EXPECT_FALSE(active("AdPopPup")) << "no second pop-up";
  // With no ad network in this scene every interstitial request fails, and says so: one from
  // the ad manager's start, one from showad asking again.
  EXPECT_EQ(std::count_if(rt.log().lines().begin(), rt.log().lines().end(),
                          [](const std::string& l) { return l.rfind("HandleInterstitialFailedToLoad", 0) == 0; }),
            2);
  EXPECT_EQ(completion->runningSequences(), 0u);
}

}  // namespace
}  // namespace sky
