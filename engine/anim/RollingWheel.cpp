#include "engine/anim/RollingWheel.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace sky {

SKY_DESCRIBE(RollingWheel, d) { SKY_FIELD(d, radius); }

void RollingWheel::awake() { rest_ = transform().localRotation(); }

// From where it is now: a car put somewhere else while its wheels were hidden does not spin them.
void RollingWheel::onEnable() { last_ = transform().position(); }

void RollingWheel::lateUpdate() {
  const glm::vec3 now = transform().position();
  const glm::vec3 moved = now - last_;
  last_ = now;
  if (radius <= 0.0f) return;
  const SceneObject* vehicle = object().parent();
  const glm::quat frame = vehicle ? vehicle->transform().rotation() * rest_ : rest_;
  const float rolled = glm::dot(moved, frame * glm::vec3(0.0f, 0.0f, 1.0f)) / radius;
  if (rolled == 0.0f) return;
  turned_ += rolled;
  // The angle within a turn, so a long drive loses no precision.
  const auto angle = static_cast<float>(std::fmod(turned_, 2.0 * 3.14159265358979));
  transform().setLocalRotation(rest_ * glm::angleAxis(angle, glm::vec3(1.0f, 0.0f, 0.0f)));
}

}  // namespace sky
