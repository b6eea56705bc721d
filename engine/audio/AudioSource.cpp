/*
 * Starts and stops sounds through the mixer on behalf of a scene object, and finds the source that
 * answers a named game event. play() keeps the voice it gets so that stop() or the next play() can
 * end it, while one-shots are let go at once. playCue() chooses between the two by the source's
 * loop flag.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/SceneObject.h"

namespace sky {

SKY_DESCRIBE(AudioSource, d) {
  SKY_FIELD(d, clip);
  SKY_FIELD(d, volume);
  SKY_FIELD(d, loop);
  SKY_FIELD(d, playOnAwake);
  SKY_FIELD(d, playOnEnable);
  SKY_FIELD(d, cue);
  d.handler("play", &AudioSource::play)
      .handler("stop", &AudioSource::stop);
}

void AudioSource::awake() {
  if (playOnAwake) play();
}

void AudioSource::onEnable() {
  if (playOnEnable) play();
}

namespace {

// Depth first: an object's own components come before its children, and an inactive object rules
// out everything below it.
AudioSource* cuedIn(const SceneObject& o, std::string_view event) {
  if (!o.activeSelf()) return nullptr;
  for (const auto& c : o.components())
    if (auto* s = dynamic_cast<AudioSource*>(c.get()); s && s->cue == event && s->isActiveAndEnabled()) return s;
  for (const auto& child : o.children())
    if (AudioSource* s = cuedIn(*child, event)) return s;
  return nullptr;
}

}  // namespace

bool AudioSource::playCue(const Component& from, std::string_view event) {
  AudioSource* source = cuedIn(from.object(), event);
  for (const auto& root : from.object().scene().roots()) {
    if (source != nullptr) break;
    source = cuedIn(*root, event);
  }
  if (source == nullptr) return false;
  // A looping cue holds one voice; a short one may overlap itself (kicks in quick succession).
  if (source->loop)
    source->play();
  else
    source->playOneShot();
  return true;
}

void AudioSource::play() {
  // Playing again starts over, as one source holds one sound.
  audio().stop(voice_);
  // This follows the request and not the device, so it turns true in a run without sound as well.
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
  // The voice is dropped, so neither stop() nor disabling the source cuts a one-shot short.
  audio().play({time().time(), object().path(), otherClip, volume * volumeScale, audio().masterVolume(), true});
}

}  // namespace sky
