/*
 * Steers the camera from elapsed unscaled time alone, so a position depends on no earlier frame;
 * start() calls update() itself, which puts the camera in place at once.
 */
#include "frontend/MenuBackdrop.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace sky {

SKY_DESCRIBE(MenuBackdrop, d) {
  SKY_FIELD(d, city);
  SKY_FIELD(d, centre);
  SKY_FIELD(d, radius);
  SKY_FIELD(d, height);
  SKY_FIELD(d, lookHeight);
  SKY_FIELD(d, turnSpeed);
  SKY_FIELD(d, startAngle);
}

void MenuBackdrop::start() {
  if (!city) throw MissingReference(object().path() + ": MenuBackdrop.city is not set");
  scene().attach(city->build(scene()));
  began_ = time().unscaledTime();
  update();
}

glm::vec3 MenuBackdrop::eyeAt(double seconds) const {
  // Wrapped in double before it is narrowed, so the float angle stays precise in a long session:
  // 130 s at 3 degrees a second is 390, wrapped to 30.
  const float a = glm::radians(startAngle + static_cast<float>(std::fmod(seconds * turnSpeed, 360.0)));
  return centre + glm::vec3(std::sin(a) * radius, height, -std::cos(a) * radius);
}

void MenuBackdrop::update() {
  transform().setPosition(eyeAt(time().unscaledTime() - began_));
  transform().lookAt(centre + glm::vec3(0, lookHeight, 0));
}

}  // namespace sky
