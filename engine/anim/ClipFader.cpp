/*
 * Holds a stack of playing clips, newest last, and blends them into one pose. A call to play
 * freezes the current weights and starts a fade; sample then mixes the layers by weight and drops
 * the old ones once the fade is over. Both work from the caller's clock.
 */
#include "engine/anim/ClipFader.h"

#include <algorithm>

namespace sky {

namespace {
// Fades rarely overlap more than this; past it the faintest layer goes.
constexpr std::size_t kMostLayers = 4;
}  // namespace

float ClipFader::progress(double time) const {
  if (fadeSeconds_ <= 0.0f) return 1.0f;
  return std::clamp(static_cast<float>((time - fadeStart_) / fadeSeconds_), 0.0f, 1.0f);
}

float ClipFader::weight(std::size_t layer, double time) const {
  const float f = progress(time);
  return layer + 1 == layers_.size() ? f : layers_[layer].from * (1.0f - f);
}

void ClipFader::play(const Clip* clip, double time, float fadeSeconds) {
  if (clip == nullptr || clip == current()) return;
  if (layers_.empty()) {
    layers_.push_back({clip, time, 1.0f});
    fadeSeconds_ = 0.0f;
    return;
  }
  // Must run before the push and the new fade start, which weight depends on. Interrupting a fade
  // from A to B halfway freezes both at 0.5; a quarter into the next fade they weigh 0.375 each
  // and the newcomer 0.25.
  for (std::size_t i = 0; i < layers_.size(); ++i) layers_[i].from = weight(i, time);
  layers_.erase(std::remove_if(layers_.begin(), layers_.end(), [](const Layer& l) { return l.from <= 0.0f; }),
                layers_.end());
  if (layers_.size() >= kMostLayers) {
    auto faintest = std::min_element(layers_.begin(), layers_.end(),
                                     [](const Layer& a, const Layer& b) { return a.from < b.from; });
    layers_.erase(faintest);
    float sum = 0.0f;
    for (const Layer& l : layers_) sum += l.from;
    // Scales the remaining shares to sum to 1 again after one was dropped.
    for (Layer& l : layers_) l.from /= sum;
  }
  layers_.push_back({clip, time, 0.0f});
  fadeStart_ = time;
  fadeSeconds_ = fadeSeconds;
}

bool ClipFader::sample(double time, Pose& out) {
  if (layers_.empty()) return false;
  if (progress(time) >= 1.0f) layers_.erase(layers_.begin(), layers_.end() - 1);  // the fade is over
  float total = 0.0f;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const float w = weight(i, time);
    if (w <= 0.0f) continue;
    total += w;
    const Pose p = layers_[i].clip->sample(time - layers_[i].start);
    // Equal only for the first layer counted. Weights 0.375, 0.375, 0.25 then blend in by 0.5 and
    // 0.25.
    if (total == w)
      out = p;
    else
      blendPose(out, p, w / total);  // a running weighted mean
  }
  return true;
}

}  // namespace sky
