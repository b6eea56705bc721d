#include "engine/audio/openal/OpenAlOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/WaveCapture.h"

namespace sky::test {
namespace {

// What would be heard when a click plays at that master volume, captured to a wave file: the
// loudest sample, or minus the child's exit code when it could not play.
int clickPeakAt(float masterVolume) {
  WaveCapture capture;
  const int code = WaveCapture::inChild([&] {
    setenv("ALSOFT_CONF", capture.conf.c_str(), 1);
    Log log;
    log.setEcho(false);
    AudioMixer mixer;
    auto output = OpenAlOutput::open(log);
    if (!output) return 2;
    mixer.setOutput(std::move(output));
    mixer.setMasterVolume(masterVolume);
    mixer.play({0.0, "/UI/Button", "click", 1.0f, masterVolume, true});
    // The wave writer mixes at the pace of a real device: let the click (60 ms) go by.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    mixer.setOutput(nullptr);  // closing the device completes the file
    return 0;
  });
  if (code != 0) return -code;
  const std::vector<int> peaks = peaksPerMs(capture.wav);
  return peaks.empty() ? -1 : loudestBetween(peaks, 0.0, 1e9);
}

TEST(OpenAlOutputTest, AClickIsHeardAndAtVolume0NothingIs) {
  const int heard = clickPeakAt(1.0f);
  EXPECT_GT(heard, 3000) << "the click is heard";
  const int muted = clickPeakAt(0.0f);
  EXPECT_GE(muted, 0) << "the muted run wrote its file too";
  EXPECT_LT(muted, 2) << "at master volume 0 nothing is heard";
}

TEST(OpenAlOutputTest, WithNoDeviceItSaysSoOnceAndTheGamePlaysOnSilent) {
  const int code = WaveCapture::inChild([] {
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    setenv("ALSOFT_CONF", "/dev/null", 1);
    Log log;
    log.setEcho(false);
    AudioMixer mixer;
    mixer.setOutput(OpenAlOutput::open(log));
    if (mixer.output() != nullptr) return 3;
    mixer.play({0.0, "/UI/Button", "click", 1.0f, 1.0f, true});  // silent, and no crash
    if (log.lines().size() != 1 || log.lines()[0] != "audio: no sound device could be opened, playing silent") return 4;
    return mixer.played().size() == 1 ? 0 : 5;
  });
  EXPECT_EQ(code, 0) << "3: a device opened; 4: not exactly the one log line; 5: the sound was not recorded";
}

// Before the game's own lines, nothing of the sound library's or of the ALSA it probes: on a
// machine without a sound card they would print a dozen lines. At most the one line of ours.
TEST(OpenAlOutputTest, TheSoundLibrariesSayNothingUnlessAsked) {
  for (const char* drivers : {"alsa", ""}) {
    ContentFiles files;
    const std::string said = (files.dir() / "stderr.txt").string();
    const int code = WaveCapture::inChild([&] {
      if (*drivers) setenv("ALSOFT_DRIVERS", drivers, 1);
      else unsetenv("ALSOFT_DRIVERS");
      unsetenv("ALSOFT_LOGLEVEL");
      setenv("ALSOFT_CONF", "/dev/null", 1);
      if (!freopen(said.c_str(), "w", stderr)) return 2;
      Log log;
      log.setEcho(false);
      const bool opened = OpenAlOutput::open(log) != nullptr;
      return log.lines().size() == (opened ? 0u : 1u) ? 0 : 3;
    });
    EXPECT_EQ(code, 0) << "drivers \"" << drivers << "\": 2: stderr could not be redirected; 3: not the one log line";
    EXPECT_EQ(ContentFiles::readFile(said), "") << "drivers \"" << drivers << "\"";
  }
}

}  // namespace
}  // namespace sky::test
