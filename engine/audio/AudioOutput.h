#pragma once
// A device that makes sound: the mixer hands it every sound that starts and the master volume.
// Headless runs have none (the mixer's record is all there is); a played game opens one
// through its Window. Clips are known by name and made by ClipSynth.
#include <cstdint>
#include <string>

namespace sky {

class AudioOutput {
 public:
  using Voice = std::uint32_t;  // 0: nothing is playing

  virtual ~AudioOutput() = default;
  // Starts the clip at volume 0..1 (before the master volume); looping until stopped.
  virtual Voice play(const std::string& clip, float volume, bool loop) = 0;
  virtual void stop(Voice voice) = 0;
  // 0 is silent; playback goes on, unheard.
  virtual void setMasterVolume(float volume) = 0;
};

}  // namespace sky
