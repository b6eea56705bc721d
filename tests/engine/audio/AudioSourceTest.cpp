/*
 * Plays sounds through audio sources in a bare Runtime and reads the mixer's list of played sounds
 * to see what came of each call. No output is given to the mixer, so the list and isPlaying are
 * the evidence.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace sky {
namespace {

TEST(AudioSourceTest, TheNullDeviceRecordsWhatPlayedWithTheMasterVolume) {
  Runtime rt;
  auto& src = rt.scene().createObject("Hud").addComponent<AudioSource>();
  src.clip = "click";
  src.volume = 0.5f;
  src.play();
  // Changed between the two plays, so each entry shows the master volume of its own moment: 1 for
  // the first, 0 for the second.
  rt.audio().setMasterVolume(0.0f);
  src.playOneShot(0.5f);
  // Raised after both plays: the second entry must still hold 0, and only the mixer's own value
  // becomes 1.
  rt.audio().setMasterVolume(7.0f);

  ASSERT_EQ(rt.audio().played().size(), 2u);
  const auto& first = rt.audio().played()[0];
  EXPECT_EQ(first.source, "/Hud");
  EXPECT_EQ(first.clip, "click");
  EXPECT_FLOAT_EQ(first.volume, 0.5f);
  EXPECT_FLOAT_EQ(first.masterVolume, 1.0f);
  EXPECT_FALSE(first.oneShot);
  const auto& second = rt.audio().played()[1];
  // The source's 0.5 times the one-shot's 0.5. The master volume is kept beside it and not
  // multiplied in, or this would be 0.
  EXPECT_FLOAT_EQ(second.volume, 0.25f);
  EXPECT_FLOAT_EQ(second.masterVolume, 0.0f) << "muted";
  EXPECT_TRUE(second.oneShot);
  EXPECT_FLOAT_EQ(rt.audio().masterVolume(), 1.0f) << "clamped to 0..1";
  EXPECT_TRUE(src.isPlaying());
  src.object().setActive(false);
  EXPECT_FALSE(src.isPlaying());
}

// What each event sounds like is found by its cue: under the raising object first, then
// anywhere in the scene; hidden or disabled sources do not answer, and an unknown cue is silent.
TEST(AudioSourceTest, ACueIsAnsweredByTheNearestActiveSourceWithThatCue) {
  Runtime rt;
  auto addCue = [&](SceneObject& o, const char* cue, const char* clip) -> AudioSource& {
    auto& s = o.addComponent<AudioSource>();
    s.cue = cue;
    s.clip = clip;
    return s;
  };
  auto& sounds = rt.scene().createObject("Sounds");
  addCue(sounds.createChild("Hurt"), "hurt", "hurt");
  addCue(sounds.createChild("Down"), "down", "down");
  // The hidden and the disabled source are the only ones with the cues "kick" and "run", so an
  // answer to either could only come from them.
  auto& hidden = sounds.createChild("Hidden");
  addCue(hidden, "kick", "swing");
  hidden.setActive(false);
  addCue(sounds.createChild("Off"), "run", "stomp").setEnabled(false);
  auto& hero = rt.scene().createObject("Hero");
  auto& raiser = hero.addComponent<AudioSource>();  // any component of the hero raises cues
  // Shares its cue with /Sounds/Hurt, which was created earlier: taking the first match in the
  // scene would give "hurt" instead of "ouch".
  addCue(hero.createChild("Voice"), "hurt", "ouch");

  struct Case {
    const char* cue;
    bool answered;
    const char* clip;
    const char* source;
  };
  for (const Case& c : {Case{"hurt", true, "ouch", "/Hero/Voice"}, Case{"down", true, "down", "/Sounds/Down"},
                        Case{"kick", false, "", ""}, Case{"run", false, "", ""}, Case{"nothing", false, "", ""}}) {
    // Emptied for each case, so the count is 1 or 0 and entry 0 belongs to this cue.
    rt.audio().clearPlayed();
    EXPECT_EQ(AudioSource::playCue(raiser, c.cue), c.answered) << c.cue;
    ASSERT_EQ(rt.audio().played().size(), c.answered ? 1u : 0u) << c.cue;
    // An unanswered cue leaves the list empty, so there is no entry 0 to read.
    if (!c.answered) continue;
    EXPECT_EQ(rt.audio().played()[0].clip, c.clip) << c.cue;
    EXPECT_EQ(rt.audio().played()[0].source, c.source) << c.cue;
  }
}

TEST(AudioSourceTest, PlayOnEnableSoundsEachTimeItsObjectIsShownAndStopsWhenHidden) {
  Runtime rt;
  auto& o = rt.scene().createObject("Panel");
  // Hidden before the source is added, so that clip and playOnEnable are set by the time it is
  // first shown.
  o.setActive(false);
  auto& src = o.addComponent<AudioSource>();
  src.clip = "fail";
  src.playOnEnable = true;
  EXPECT_TRUE(rt.audio().played().empty());
  // The list is not cleared between showings, so its size equals the number of showings so far.
  for (int shown = 1; shown <= 2; ++shown) {
    o.setActive(true);
    EXPECT_EQ(rt.audio().played().size(), static_cast<std::size_t>(shown));
    EXPECT_TRUE(src.isPlaying());
    o.setActive(false);
    EXPECT_FALSE(src.isPlaying());
  }
}

}  // namespace
}  // namespace sky
