#pragma once
// Cross-fading between clips: asking for a new clip starts it at weight 0 and, over the fade,
// brings it to 1 while every clip still playing gives up its share in proportion, so the
// weights always sum to 1. A clip asked for again while it is the newest changes nothing.
#include <cstddef>
#include <vector>

#include "engine/anim/Clip.h"

namespace sky {

class ClipFader {
 public:
  struct Layer {
    const Clip* clip;
    double start;  // game time the clip started
    float from;    // its weight when the newest fade began
  };

  // Plays `clip` from `time`, fading the others out over `fadeSeconds`. The first clip a fader
  // is given plays at once, at full weight.
  void play(const Clip* clip, double time, float fadeSeconds = 0.2f);

  const Clip* current() const { return layers_.empty() ? nullptr : layers_.back().clip; }
  double currentStart() const { return layers_.empty() ? 0.0 : layers_.back().start; }
  const std::vector<Layer>& layers() const { return layers_; }
  float weight(std::size_t layer, double time) const;

  // The blended pose at `time`; false (and `out` untouched) with no clip.
  bool sample(double time, Pose& out);

 private:
  float progress(double time) const;
  std::vector<Layer> layers_;
  double fadeStart_ = 0.0;
  float fadeSeconds_ = 0.0f;
};

}  // namespace sky
