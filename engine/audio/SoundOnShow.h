#pragma once
// SoundOnShow: sounds its object's AudioSource when one of the watched objects is shown
// (becomes active in the hierarchy), so a pick-up, a drop-off or a panel is heard without the
// code that shows it knowing about sound. Objects already shown when it wakes are not heard.
// A looping source plays while any watched object is shown and stops when none is (the wind
// while the flight camera is up).
//
// Fields (scene files): watch, the objects it listens to.
#include <vector>

#include "engine/core/Component.h"

namespace sky {

class AudioSource;

class SoundOnShow : public Component {
  SKY_COMPONENT(SoundOnShow)
 public:
  std::vector<ObjectRef> watch;

  void awake() override;
  void update() override;

 private:
  AudioSource* source_ = nullptr;
  std::vector<char> shown_;  // as last seen, one per watched object
};

}  // namespace sky
