#pragma once
// An audio source on a scene object: plays its clip, or one-shots with a volume scale.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace sky {

class AudioSource : public Component {
  SKY_COMPONENT(AudioSource)
 public:
  std::string clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;

  void play();
  void playOneShot(float volumeScale = 1.0f) { playOneShot(clip, volumeScale); }
  void playOneShot(const std::string& otherClip, float volumeScale);
  void stop();
  // The click sound of button handlers: plays the audio source on the component's own object.
  // An object without one is a content fault, reported like any missing reference.
  static void playOwn(const Component& c);
  bool isPlaying() const { return playing_; }

  void awake() override;
  void onDisable() override { stop(); }

 private:
  bool playing_ = false;
  std::uint32_t voice_ = 0;
};

}  // namespace sky
