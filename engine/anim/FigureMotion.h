#pragma once
// How a figure moves from an animator's parameters: which clip each asks for, and a figure's
// memory between frames (its cross-fades, the one-off move a trigger started, how fast it goes,
// which the cape follows).
//
// Held parameters, the first set wins: body "kick" kick, "fly"/"isFlying" fly, "IdleFly"
// hover, "run" run, "waik" walk, else idle; upper body "Elc" electric, "lazer" laser,
// "windUp" windUp, else carry while carrying someone. Triggers play a clip once over those:
// "kick" kick, "hit" hit, "punch" punch, "Elc" electric.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/ClipFader.h"

namespace sky {

class Animator;

struct ClipRule {
  std::string_view parameter;
  std::string_view clip;
};

// The rules above, in their order.
const std::vector<ClipRule>& bodyClipRules();
const std::vector<ClipRule>& upperClipRules();
const std::vector<ClipRule>& triggerClipRules();

inline constexpr float kCrossFadeSeconds = 0.2f;

class FigureMotion {
 public:
  // The pose at `time` for a figure at `position` (world), from the animator's parameters
  // (consuming its triggers); carrying: someone rides in its arms.
  Pose update(Animator& animator, bool carrying, double time, const glm::vec3& position);

  // Metres a second, smoothed: what the cape streams with.
  float speed() const { return speed_; }
  // The whole body's fades, and the upper body's (whose "idle" means its own clip shows).
  const ClipFader& body() const { return body_; }
  const ClipFader& upper() const { return upper_; }

 private:
  ClipFader body_, upper_;
  const Clip* oneOff_ = nullptr;
  double oneOffStart_ = 0.0;
  glm::vec3 lastPosition_{0.0f};
  double lastTime_ = -1.0;
  float speed_ = 0.0f;
};

}  // namespace sky
