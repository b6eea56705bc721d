#include "engine/audio/AudioMixer.h"

#include <algorithm>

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
  return voice;
}

void AudioMixer::stop(AudioOutput::Voice voice) {
  if (output_ && voice != 0) output_->stop(voice);
}

void AudioMixer::setOutput(std::unique_ptr<AudioOutput> output) {
  output_ = std::move(output);
  if (output_) output_->setMasterVolume(masterVolume_);
}

}  // namespace sky
