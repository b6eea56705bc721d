/*
 * Shows and hides watched objects, runs frames and checks what the source beside a SoundOnShow
 * does: a one-shot for each showing, or a loop that lasts while something is shown. ShowRig builds
 * the scene and runs a first frame. After that each test changes visibility and must run a frame
 * before it reads the outcome.
 */
#include "engine/audio/SoundOnShow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace sky {
namespace {

struct ShowRig {
  Runtime rt;
  SceneObject& level = rt.scene().createObject("Level");
  SceneObject& first = level.createChild("First");
  SceneObject& second = level.createChild("Second");
  SceneObject& sound = rt.scene().createObject("Sound");
  AudioSource* source = nullptr;

  // The order matters: the watched objects get their starting visibility and the sound object is
  // hidden while its components are filled in, so it wakes with clip, loop and watch list
  // complete. The frame at the end lets it meet the starting state before a test changes anything.
  ShowRig(bool loop, bool firstShownAtStart) {
    rt.log().setEcho(false);
    first.setActive(firstShownAtStart);
    second.setActive(false);
    sound.setActive(false);
    source = &sound.addComponent<AudioSource>();
    source->clip = loop ? "wind" : "pickup";
    source->loop = loop;
    sound.addComponent<SoundOnShow>().watch = {first.ref(), second.ref()};
    sound.setActive(true);
    rt.frame();
  }
  std::size_t played() { return rt.audio().played().size(); }
};

TEST(SoundOnShowTest, SoundsOnceEachTimeAWatchedObjectIsShownButNotForWhatWasShownAtStart) {
  ShowRig rig(false, true);
  EXPECT_EQ(rig.played(), 0u) << "shown before it woke";
  rig.second.setActive(true);
  rig.rt.frame();
  EXPECT_EQ(rig.played(), 1u);
  rig.rt.runFrames(3);
  EXPECT_EQ(rig.played(), 1u) << "staying shown is not shown again";
  rig.second.setActive(false);
  rig.first.setActive(false);
  rig.rt.frame();
  EXPECT_EQ(rig.played(), 1u) << "hiding is silent";
  // A parent shown again shows its child in the hierarchy: that is a showing too.
  rig.first.setActive(true);
  // No frame runs between showing First and hiding its parent, so only the parent's return is left
  // to be heard, which takes the count from 1 to 2.
  rig.level.setActive(false);
  rig.rt.frame();
  rig.level.setActive(true);
  rig.rt.frame();
  EXPECT_EQ(rig.played(), 2u);
  EXPECT_TRUE(rig.rt.audio().played().back().oneShot);
}

TEST(SoundOnShowTest, ALoopPlaysWhileAnyWatchedObjectIsShown) {
  ShowRig rig(true, false);
  EXPECT_FALSE(rig.source->isPlaying());
  rig.first.setActive(true);
  rig.rt.frame();
  EXPECT_TRUE(rig.source->isPlaying());
  // Second is shown before First is hidden, and no frame falls where neither is shown, so the loop
  // has no reason to stop.
  rig.second.setActive(true);
  rig.first.setActive(false);
  rig.rt.runFrames(2);
  EXPECT_TRUE(rig.source->isPlaying());
  EXPECT_EQ(rig.played(), 1u) << "one voice, not restarted";
  rig.second.setActive(false);
  rig.rt.frame();
  EXPECT_FALSE(rig.source->isPlaying());
}

TEST(SoundOnShowTest, WithoutAnAudioSourceOnItsObjectItSaysWhere) {
  Runtime rt;
  rt.log().setEcho(false);
  auto& o = rt.scene().createObject("Lonely");
  o.setActive(false);
  o.addComponent<SoundOnShow>();
  o.setActive(true);
  rt.runFrames(2);  // and plays on, silent
  // The whole log is compared, so the two frames must add no further line.
  EXPECT_EQ(rt.log().lines(), std::vector<std::string>{"error: SoundOnShow on /Lonely, in awake: no AudioSource on its object to sound"});
}

}  // namespace
}  // namespace sky
