#pragma once
// ModelView: a UI rectangle that shows a 3D model instead of a flat colour, turning slowly on a
// round stage in a showroom (tiled floor, a back wall with strips of light): the hero figure in a
// suit, a car. Drawing puts it where its
// object is in the UI's order, so what comes later (a label, a lock) is drawn over it.
//
// Fields (scene files): model ("figure" or "car"), colour (the suit's or the body's; with an
// alpha of 0 the object's Image colour, so content keeps one colour per choice), turnSpeed
// (degrees a second), car (for "car": the template of Looks shown, its "Paint" parts in the
// colour, as PaintedModel paints them in play), suit (the hero's suit a figure wears, 0..5).
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace sky {

class ModelView : public Component {
  SKY_COMPONENT(ModelView)
 public:
  std::string model = "figure";
  glm::vec4 colour{0.0f};
  float turnSpeed = 35.0f;
  std::int32_t suit = 0;
  TemplateRef car;

  void awake() override;
  ~ModelView() override;

  // The colour drawn: colour, or the Image's when colour has no alpha.
  glm::vec4 shownColour() const;
  // The car's painted copy, detached from the scene (drawn, never called); null for a figure.
  const SceneObject* carCopy() const { return carCopy_.get(); }

 private:
  std::unique_ptr<SceneObject> carCopy_;
};

}  // namespace sky
