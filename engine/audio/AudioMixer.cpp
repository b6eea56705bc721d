#include "engine/audio/AudioMixer.h"

#include <algorithm>

namespace sky {

void AudioMixer::setMasterVolume(float volume) { masterVolume_ = std::clamp(volume, 0.0f, 1.0f); }

}  // namespace sky
