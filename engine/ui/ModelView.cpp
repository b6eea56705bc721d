/*
 * Builds a car view's painted copy when the component wakes and works out the colour to show.
 */
#include "engine/ui/ModelView.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/PaintedModel.h"
#include "engine/ui/Image.h"

namespace sky {

SKY_DESCRIBE(ModelView, d) {
  d.field("model", &ModelView::model, {"figure", "car"});
  SKY_FIELD(d, colour);
  SKY_FIELD(d, turnSpeed);
  SKY_FIELD(d, suit);
  SKY_FIELD(d, car);
}

// Defined where SceneObject is complete, as deleting carCopy_ requires.
ModelView::~ModelView() = default;

void ModelView::awake() {
  if (model != "car") return;
  if (!car) throw MissingReference("car is not set: a car model needs its template");
  carCopy_ = car->build(scene());
  PaintedModel::paintParts(*carCopy_, shownColour());
}

glm::vec4 ModelView::shownColour() const {
  if (colour.a > 0.0f) return colour;
  const auto* image = object().getComponent<Image>();
  // The Image's own alpha is dropped, so the model's colour is opaque; without an Image it is
  // light grey.
  return image ? glm::vec4(glm::vec3(image->colour), 1.0f) : glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
}

}  // namespace sky
