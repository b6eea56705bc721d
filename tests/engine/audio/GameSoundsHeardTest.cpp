// Every sound the game's content gives an event, played by its own audio source through OpenAL
// with the wave driver, so what a player would hear is captured to a file and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/openal/OpenAlOutput.h"
#include "engine/core/ClassWide.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/GameSetup.h"
#include "tests/engine/audio/WaveCapture.h"

namespace sky::test {
namespace {

// The audio sources of the game's sounds: everything under /Sounds in "Gameplay" (events,
// the city) and the menu's /Music.
void collect(const SceneObject& o, std::vector<AudioSource*>& out) {
  for (const auto& c : o.components())
    if (auto* s = dynamic_cast<AudioSource*>(c.get())) out.push_back(s);
  for (const auto& child : o.children()) collect(*child, out);
}

std::vector<AudioSource*> gameSounds(Runtime& rt, const char* scene, const char* root) {
  std::vector<AudioSource*> out;
  if (!rt.loadNow(scene)) return out;
  if (SceneObject* o = rt.scene().findPath(root)) collect(*o, out);
  return out;
}

// The capture's stretches of sound, in order, each as its loudest sample: a stretch ends where
// 80 ms of silence follow.
std::vector<int> stretchesOfSound(const std::vector<int>& peaks) {
  constexpr int kSilent = 2;
  constexpr std::size_t kGapMs = 80;
  std::vector<int> out;
  std::size_t quietFor = kGapMs;
  for (int p : peaks) {
    if (p < kSilent) {
      ++quietFor;
      continue;
    }
    if (quietFor >= kGapMs) out.push_back(0);
    out.back() = std::max(out.back(), p);
    quietFor = 0;
  }
  return out;
}

// Plays each of the game's sounds in turn with a gap between them; a loop is muted and unmuted
// by the master volume on the way, as a pause does. Writes what it did to `log`, a line each.
int playAll(const std::string& conf, const std::string& log) {
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  resetClassWideState();
  Runtime rt;
  rt.log().setEcho(false);
  setUpGame(rt, GameOptions{defaultContentDir(), std::nullopt, false});
  auto output = OpenAlOutput::open(rt.log());
  if (!output) return 2;
  rt.audio().setOutput(std::move(output));
  auto pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  std::ofstream out(log);
  for (auto [scene, root] : {std::pair{"Main_Menu", "/Music"}, std::pair{"Gameplay", "/Sounds"}}) {
    // The loops start on their own when their scene wakes: unheard, and stopped at once.
    rt.audio().setMasterVolume(0.0f);
    const std::vector<AudioSource*> sources = gameSounds(rt, scene, root);
    for (AudioSource* s : sources) s->stop();
    pause(200);
    rt.audio().setMasterVolume(1.0f);
    for (AudioSource* s : sources) {
      if (!isKnownClip(s->clip)) return 3;
      s->play();
      pause(250);
      if (s->loop) {  // paused, then resumed
        rt.audio().setMasterVolume(0.0f);
        pause(300);
        rt.audio().setMasterVolume(1.0f);
        pause(200);
      }
      s->stop();
      pause(300);
      out << s->object().path() << ' ' << s->loop << '\n';
    }
  }
  rt.audio().setOutput(nullptr);  // closing the device completes the file
  return 0;
}

TEST(GameSoundsHeardTest, EachSoundIsHeardWhenItStartsAndAPauseSilencesLoops) {
  WaveCapture capture;
  const std::string log = (capture.files.dir() / "played.txt").string();
  ASSERT_EQ(capture.inChild([&] { return playAll(capture.conf, log); }), 0)
      << "2: no wave device opened; 3: content names a clip the synthesiser lacks";

  struct Played {
    std::string source;
    bool loop;
  };
  std::vector<Played> played;
  std::ifstream in(log);
  for (Played p; in >> p.source >> p.loop;) played.push_back(p);
  ASSERT_GE(played.size(), 14u) << "the menu's music and the gameplay scene's sounds";
  const std::vector<int> peaks = peaksPerMs(capture.wav);
  ASSERT_FALSE(peaks.empty()) << "the capture holds samples";

  // In order, with silence between: each sound heard, and each loop heard, silenced by the
  // master volume's 0, and heard again at 1.
  const std::vector<int> heard = stretchesOfSound(peaks);
  std::vector<std::string> expected;
  for (const Played& p : played) {
    expected.push_back(p.source);
    if (p.loop) expected.push_back(p.source + " after the pause");
  }
  ASSERT_EQ(heard.size(), expected.size()) << "stretches of sound, one a sound and two a paused loop";
  for (std::size_t i = 0; i < heard.size(); ++i) EXPECT_GT(heard[i], 300) << expected[i] << " is heard";
}

}  // namespace
}  // namespace sky::test
