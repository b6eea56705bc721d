#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"

namespace sky {

SKY_DESCRIBE(AudioSource, d) {
  SKY_FIELD(d, clip);
  SKY_FIELD(d, volume);
  SKY_FIELD(d, loop);
  SKY_FIELD(d, playOnAwake);
  d.handler("play", &AudioSource::play)
      .handler("stop", &AudioSource::stop);
}

void AudioSource::awake() {
  if (playOnAwake) play();
}

void AudioSource::play() {
  // Playing again starts over, as one source holds one sound.
  audio().stop(voice_);
  playing_ = !clip.empty();
  voice_ = audio().play({time().time(), object().path(), clip, volume, audio().masterVolume(), false, loop});
}

void AudioSource::stop() {
  playing_ = false;
  audio().stop(voice_);
  voice_ = 0;
}

void AudioSource::playOwn(const Component& c) {
  AudioSource* source = c.object().getComponent<AudioSource>();
  if (source == nullptr) throw MissingReference(c.object().path() + " has no AudioSource for the click sound");
  source->play();
}

void AudioSource::playOneShot(const std::string& otherClip, float volumeScale) {
  audio().play({time().time(), object().path(), otherClip, volume * volumeScale, audio().masterVolume(), true});
}

}  // namespace sky
