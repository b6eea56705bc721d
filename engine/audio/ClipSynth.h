#pragma once
// The game's sounds, made at start-up from a few oscillators and noise: nothing is downloaded
// or shipped. Mono 16-bit samples at the given rate. Known clips: "click", "horn", "zap",
// "laser", "whoosh", "wind" (loops), "explosion", "fire" (loops), "countdown", "jingle",
// "swing", "impact", "hurt", "down", "blast", "pickup", "dropoff", "fail", "step", "stomp",
// "city" (loops), "music" (loops).
// Any other name gets a short soft blip, so content with a clip this list lacks still sounds.
#include <cstdint>
#include <string_view>
#include <vector>

namespace sky {

bool isKnownClip(std::string_view name);
std::vector<std::int16_t> synthesiseClip(std::string_view name, int sampleRate);

}  // namespace sky
