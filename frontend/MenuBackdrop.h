#pragma once
// MenuBackdrop: the city behind the menus. When the menu starts it builds the city from its
// template and then circles its own object's camera slowly round the city, looking in at its
// middle, so the panels stand in front of a living view rather than a flat colour. It follows
// real (unscaled) time: a menu reached from a paused game still turns.
//
// Fields (scene files): city, the template built; centre, the point circled and looked at
// (lookHeight above it); radius and height of the circle, in metres; turnSpeed, degrees a
// second; startAngle, degrees round from the centre's -Z side where the circle begins.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace sky {

class MenuBackdrop : public Component {
  SKY_COMPONENT(MenuBackdrop)
 public:
  TemplateRef city;
  glm::vec3 centre{0.0f};
  float radius = 150.0f;
  float height = 60.0f;
  float lookHeight = 10.0f;
  float turnSpeed = 3.0f;
  float startAngle = 0.0f;

  void start() override;
  void update() override;

  // Where the camera is after `seconds` of the menu.
  glm::vec3 eyeAt(double seconds) const;

 private:
  double began_ = 0.0;
};

}  // namespace sky
