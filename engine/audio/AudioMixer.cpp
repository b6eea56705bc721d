/*
 * Records each sound that is asked for and passes it on to the output device when there is one.
 * The volume is kept here too, so a device attached later starts at the level already set.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <iterator>

namespace sky {

AudioMixer::AudioMixer() = default;
AudioMixer::~AudioMixer() = default;

void AudioMixer::setMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (output_) output_->setMasterVolume(masterVolume_);
}

AudioOutput::Voice AudioMixer::play(PlayedSound sound) {
  AudioOutput::Voice voice = 0;
  if (output_ && !sound.clip.empty()) voice = output_->play(sound.clip, sound.volume, sound.loop);
  played_.push_back(std::move(sound));
  // Trimming waits for twice the limit so the vector is not shifted on every sound: with a limit
  // of 100, the 200th record drops the oldest 100.
  if (limit_ != 0 && played_.size() >= 2 * limit_)
    played_.erase(played_.begin(), std::next(played_.begin(), static_cast<std::ptrdiff_t>(played_.size() - limit_)));
  return voice;
}

void AudioMixer::setPlayedLimit(std::size_t sounds) { limit_ = sounds; }

void AudioMixer::stop(AudioOutput::Voice voice) {
  if (output_ && voice != 0) output_->stop(voice);
}

void AudioMixer::setOutput(std::unique_ptr<AudioOutput> output) {
  output_ = std::move(output);
  if (output_) output_->setMasterVolume(masterVolume_);
}

}  // namespace sky
