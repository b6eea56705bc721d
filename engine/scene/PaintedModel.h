#pragma once
// PaintedModel: shows a model made of Looks (a template: a car, the bus, the plane) on its
// object, so that one template serves every vehicle of its kind. On waking it puts a copy of the
// template under the object, in metres whatever the object's own scale (a box collider's size
// is often given by that scale) and turned with it, and paints the copy's parts whose object
// name begins with "Paint" in its colour. The copy only looks: colliders stay on the object.
//
// Fields (scene files): model (the template), paint (RGBA; an alpha of 0 keeps the template's
// colours), offset (metres from the object's origin, in its axes: where the model's origin, on
// the ground under it, goes), leaveOut (names of the template's top parts the object has of
// its own, such as wheels that its level turns; those are made inactive), parked (a vehicle
// that never moves: its wheels' RollingWheels are switched off, so they cost no frame time).
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace sky {

class PaintedModel : public Component {
  SKY_COMPONENT(PaintedModel)
 public:
  TemplateRef model;
  glm::vec4 paint{0.0f};
  glm::vec3 offset{0.0f};
  std::vector<std::string> leaveOut;
  bool parked = false;

  void awake() override;

  // Every Look under root on an object named "Paint…" takes the colour (its own alpha kept).
  static void paintParts(SceneObject& root, const glm::vec4& colour);
};

}  // namespace sky
