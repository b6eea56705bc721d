#pragma once
// The master volume and the output device. With no device (headless, tests) a null device
// records every sound that was started, so tests and scenarios can see what played.
#include <string>
#include <vector>

namespace sky {

struct PlayedSound {
  double time;          // game time it started
  std::string source;   // path of the audio source's object
  std::string clip;
  float volume;         // source volume x one-shot scale, before the master volume
  float masterVolume;   // master volume at that moment (0 = muted)
  bool oneShot;
};

class AudioMixer {
 public:
  float masterVolume() const { return masterVolume_; }
  // Clamped to 0..1; 0 mutes everything.
  void setMasterVolume(float volume);

  void play(PlayedSound sound) { played_.push_back(std::move(sound)); }
  const std::vector<PlayedSound>& played() const { return played_; }
  void clearPlayed() { played_.clear(); }

 private:
  float masterVolume_ = 1.0f;
  std::vector<PlayedSound> played_;
};

}  // namespace sky
