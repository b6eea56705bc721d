#pragma once
// The master volume and the output device. Every sound that starts is recorded (game time,
// source, clip, volumes), so tests and scenarios can see what played; when an output device is
// attached (a played game) it is also heard. The record keeps every sound unless given a limit;
// a game that plays for hours sets one (with a limit of N it keeps the latest N to 2N).
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace sky {

struct PlayedSound {
  double time;          // game time it started
  std::string source;   // path of the audio source's object
  std::string clip;
  float volume;         // source volume x one-shot scale, before the master volume
  float masterVolume;   // master volume at that moment (0 = muted)
  bool oneShot;
  bool loop = false;
};

class AudioMixer {
 public:
  AudioMixer();
  ~AudioMixer();

  float masterVolume() const { return masterVolume_; }
  // Clamped to 0..1; 0 mutes everything.
  void setMasterVolume(float volume);

  // Records the sound and starts it on the device; the voice stops it again (0: none).
  AudioOutput::Voice play(PlayedSound sound);
  void stop(AudioOutput::Voice voice);
  const std::vector<PlayedSound>& played() const { return played_; }
  void clearPlayed() { played_.clear(); }
  // 0: keep every sound.
  void setPlayedLimit(std::size_t sounds);

  void setOutput(std::unique_ptr<AudioOutput> output);
  AudioOutput* output() const { return output_.get(); }

 private:
  float masterVolume_ = 1.0f;
  std::vector<PlayedSound> played_;
  std::size_t limit_ = 0;
  std::unique_ptr<AudioOutput> output_;
};

}  // namespace sky
