#pragma once
// A level's chain of rescues as a table: each step, the hero enters the volume with a tag (or
// no one enters), game time runs for a while, and then the objects named are on or off, and,
// where the step says so, stored values, the log and the freeze are as given. One driver plays
// every level's table, so a level's chain reads as data, step by step as the level runs it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "tests/support/TriggerRig.h"

namespace sky::test {

struct ChainStep {
  const char* entered = nullptr;  // the tag of the volume the hero enters; null: no one enters
  double wait = 0;                // then the seconds of game time that pass
  std::vector<const char*> on = {};
  std::vector<const char*> off = {};
  // What else holds after the step, where it is given.
  std::vector<std::pair<const char*, int>> stored = {};
  std::optional<std::vector<std::string>> logged = {};  // every line logged so far
  std::optional<bool> frozen = {};                      // time stopped and sound muted
  const char* why = "";
};

inline void playChain(TriggerRig& rig, const std::string& hero, const std::vector<ChainStep>& steps) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const ChainStep& s = steps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + (s.entered ? s.entered : "no one") + " entered, then " +
                 testing::PrintToString(s.wait) + " s; " + s.why);
    if (s.entered) {
      // A player can only meet a volume that is on.
      SceneObject* volume = rig.rt.scene().findWithTag(s.entered);
      ASSERT_NE(volume, nullptr) << "no volume tagged " << s.entered << " is on";
      rig.rt.contacts().push(ContactKind::TriggerEnter, *rig.at(hero).getComponent<Collider>(),
                             *volume->getComponent<Collider>());
      rig.rt.frame(TriggerRig::kFrame);
    }
    if (s.wait > 0) rig.seconds(s.wait);
    for (const char* name : s.on) EXPECT_TRUE(rig.active(name)) << name << " should be on";
    for (const char* name : s.off) EXPECT_FALSE(rig.active(name)) << name << " should be off";
    for (const auto& [key, value] : s.stored) EXPECT_EQ(rig.pref(key), value) << "stored " << key;
    if (s.logged) {
      EXPECT_EQ(rig.logged(), *s.logged);
    }
    if (s.frozen) {
      EXPECT_EQ(rig.rt.time().timeScale() == 0.0f, *s.frozen) << "time scale " << rig.rt.time().timeScale();
      EXPECT_EQ(rig.rt.audio().masterVolume() == 0.0f, *s.frozen) << "master volume " << rig.rt.audio().masterVolume();
    }
  }
}

}  // namespace sky::test
