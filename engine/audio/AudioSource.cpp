#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace sky {

SKY_DESCRIBE(AudioSource, d) {
  d.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .handler("play", &AudioSource::play)
      .handler("stop", &AudioSource::stop);
}

void AudioSource::awake() {
  if (playOnAwake) play();
}

void AudioSource::play() {
  playing_ = !clip.empty();
  audio().play({time().time(), object().path(), clip, volume, audio().masterVolume(), false});
}

void AudioSource::playOneShot(const std::string& otherClip, float volumeScale) {
  audio().play({time().time(), object().path(), otherClip, volume * volumeScale, audio().masterVolume(), true});
}

}  // namespace sky
