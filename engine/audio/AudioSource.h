#pragma once
// An audio source on a scene object: plays its clip, or one-shots with a volume scale.
//
// Fields (scene files): clip, volume, loop, playOnAwake, playOnEnable (each time its object
// becomes active), cue (the name of the game event it sounds for, see playCue()).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace sky {

class AudioSource : public Component {
  SKY_COMPONENT(AudioSource)
 public:
  std::string clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  bool playOnEnable = false;
  std::string cue;

  void play();
  void playOneShot(float volumeScale = 1.0f) { playOneShot(clip, volumeScale); }
  void playOneShot(const std::string& otherClip, float volumeScale);
  void stop();
  // The click sound of button handlers: plays the audio source on the component's own object.
  // An object without one is a content fault, reported like any missing reference.
  static void playOwn(const Component& c);
  // A game event with a sound of its own ("kick", "down", "complete"...): plays the active
  // audio source whose cue is that name, found under the component's own object first and
  // else anywhere in the scene, so content decides what each event sounds like, and one
  // source serves every object that raises the event. No source with that cue: silence.
  static bool playCue(const Component& from, std::string_view event);
  bool isPlaying() const { return playing_; }

  void awake() override;
  void onEnable() override;
  void onDisable() override { stop(); }

 private:
  bool playing_ = false;
  std::uint32_t voice_ = 0;
};

}  // namespace sky
