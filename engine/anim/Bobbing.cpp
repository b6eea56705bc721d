/*
 * Sways an object about the rest pose that awake captures. Since update works from that pose and
 * the clock, not from the last frame's result, errors don't build up, but awake has to run first.
 */
#include "engine/anim/Bobbing.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace sky {

SKY_DESCRIBE(Bobbing, d) {
  SKY_FIELD(d, height);
  SKY_FIELD(d, tilt);
  SKY_FIELD(d, period);
}

namespace {
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

void Bobbing::awake() {
  restPosition_ = transform().localPosition();
  restRotation_ = transform().localRotation();
  const glm::vec3 at = transform().position();
  // At x = 10, z = 10 this gives 3.7 + 6.1 = 9.8 seconds of head start; fmod keeps it below 17.
  phase_ = std::fmod(std::abs(at.x * 0.37f + at.z * 0.61f), 17.0f);
}

glm::vec3 Bobbing::swellAt(double seconds) const {
  // Periods of 0.05 or less count as 0.05, so the divisions below never meet zero.
  const double p = period > 0.05f ? period : 0.05;
  const double t = seconds + phase_;
  return {height * static_cast<float>(std::sin(kTwoPi * t / p)),
          tilt * static_cast<float>(std::sin(kTwoPi * t / (p * 1.3) + 1.1)),
          tilt * 0.6f * static_cast<float>(std::sin(kTwoPi * t / (p * 1.7) + 2.3))};
}

void Bobbing::update() {
  const glm::vec3 s = swellAt(time().time());
  Transform& t = transform();
  t.setLocalPosition(restPosition_ + glm::vec3(0.0f, s.x, 0.0f));
  t.setLocalRotation(restRotation_ * glm::angleAxis(glm::radians(s.y), glm::vec3(0.0f, 0.0f, 1.0f)) *
                     glm::angleAxis(glm::radians(s.z), glm::vec3(1.0f, 0.0f, 0.0f)));
}

}  // namespace sky
