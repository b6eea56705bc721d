/*
 * Builds a copy of the template on waking and edits it while it is still detached: parts made
 * inactive, paint applied, wheels disabled, scale and position set. Adoption comes last, so a
 * missing model or an unknown leaveOut name throws before the object has received anything.
 */
#include "engine/scene/PaintedModel.h"

#include "engine/anim/RollingWheel.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Look.h"

namespace sky {

SKY_DESCRIBE(PaintedModel, d) {
  SKY_FIELD(d, model);
  SKY_FIELD(d, paint);
  SKY_FIELD(d, offset);
  SKY_FIELD(d, leaveOut);
  SKY_FIELD(d, parked);
}

namespace {

void switchOffWheels(SceneObject& o) {
  for (const auto& c : o.components())
    if (auto* wheel = dynamic_cast<RollingWheel*>(c.get())) wheel->setEnabled(false);
  for (const auto& child : o.children()) switchOffWheels(*child);
}

}  // namespace

void PaintedModel::paintParts(SceneObject& root, const glm::vec4& colour) {
  if (root.name().rfind("Paint", 0) == 0)
    for (const auto& c : root.components())
      if (auto* look = dynamic_cast<Look*>(c.get())) look->colour = glm::vec4(glm::vec3(colour), look->colour.a);
  for (const auto& child : root.children()) paintParts(*child, colour);
}

void PaintedModel::awake() {
  if (!model) throw MissingReference("model is not set");
  std::unique_ptr<SceneObject> copy = model->build(scene());
  for (const std::string& name : leaveOut) {
    SceneObject* part = copy->child(name);
    if (part == nullptr) throw MissingReference("leaveOut: template " + model->name() + " has no part \"" + name + "\"");
    part->setActive(false);
  }
  if (paint.a > 0.0f) paintParts(*copy, paint);
  if (parked) switchOffWheels(*copy);
  // Undo the object's own scale, so the model is drawn in metres.
  glm::vec3 scale = transform().localScale();
  // A zero on an axis would make the divisions below infinite, so that axis counts as 1.
  for (int i = 0; i < 3; ++i)
    if (scale[i] == 0.0f) scale[i] = 1.0f;
  // With an object scale of (2, 1, 4) the copy gets (0.5, 1, 0.25), and an offset of 1 along X
  // becomes 0.5, which the parent's scale turns back into 1.
  copy->transform().setLocalScale(1.0f / scale);
  copy->transform().setLocalPosition(offset / scale);
  object().adopt(std::move(copy));
}

}  // namespace sky
