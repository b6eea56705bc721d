#include "engine/render/ModelPreview.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Figure.h"
#include "engine/core/Mesh.h"
#include "engine/scene/Look.h"
#include "engine/scene/SurfacePattern.h"

namespace sky {

namespace {

void addLooks(const SceneObject& o, const glm::mat4& turn, DrawList& out) {
  if (!o.activeSelf()) return;
  for (const auto& c : o.components()) {
    const auto* look = dynamic_cast<const Look*>(c.get());
    if (look == nullptr || !look->enabled()) continue;
    const Primitive p = primitiveNamed(look->primitive);
    if (p != Primitive::Count) addLook(out, p, *look, turn * o.transform().worldMatrix());
  }
  for (const auto& child : o.children()) addLooks(*child, turn, out);
}

// The round stage the model stands on: a pale rim and a darker top, level with the origin.
void stage(DrawList& out, float radius) {
  const float across = radius * 2.0f;
  auto disc = [&](float y, float width, const glm::vec4& colour) {
    const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), {0, y, 0}), {width, 0.05f, width});
    out.opaque[static_cast<std::size_t>(Primitive::Cylinder)].push_back({m, colour, {}});
  };
  disc(-0.06f, across, {0.62f, 0.66f, 0.74f, 1.0f});
  disc(-0.04f, across * 0.9f, {0.24f, 0.27f, 0.34f, 1.0f});
}

// The showroom round the stage, so the model is seen indoors rather than against the sky: a
// floor of large dark tiles, a back wall and strips of light along it. It does not turn.
void showroom(DrawList& out, float depth) {
  auto add = [&](Primitive p, glm::vec3 at, glm::vec3 size, glm::vec4 colour, glm::vec4 surface) {
    const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), at), size);
    out.opaque[static_cast<std::size_t>(p)].push_back({m, colour, surface});
  };
  const glm::vec4 tiles(static_cast<float>(SurfacePattern::Pavement), 0.0f, 0.3f, 0.0f);
  const glm::vec4 lit(0.0f, 1.0f, 0.0f, 0.0f);
  add(Primitive::Plane, {0, -0.11f, 0}, {60, 1, 60}, {0.2f, 0.21f, 0.25f, 1.0f}, tiles);
  add(Primitive::Cube, {0, 6, -depth}, {60, 14, 0.4f}, {0.17f, 0.2f, 0.28f, 1.0f}, {});
  for (float y : {0.15f, 3.2f}) add(Primitive::Cube, {0, y, -depth + 0.25f}, {60, 0.08f, 0.1f}, {1.0f, 0.86f, 0.6f, 1.0f}, lit);
  for (float x : {-1.3f, -0.45f, 0.45f, 1.3f})
    add(Primitive::Cube, {x * depth, 1.8f, -depth + 0.25f}, {0.1f, 2.7f, 0.1f}, {0.55f, 0.75f, 1.0f, 1.0f}, lit);
}

}  // namespace

void addPreviewModel(std::string_view model, const glm::vec4& colour, float degrees, double time, DrawList& out,
                     const SceneObject* copy, int suit) {
  const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 1, 0));
  if (model == "car") {
    showroom(out, 5.0f);
    stage(out, 2.6f);
    if (copy != nullptr) addLooks(*copy, turn, out);
    return;
  }
  showroom(out, 3.0f);
  stage(out, 0.7f);
  // A figure stands centred on its root: lift it so its feet are on the origin.
  addFigure(glm::translate(glm::mat4(1.0f), {0, 0.95f, 0}) * turn, {FigureBuild::Hero, suit, "idle", colour, 0}, nullptr,
            false, time, out);
}

View previewView(std::string_view model, glm::vec2 size) {
  const bool car = model == "car";
  const glm::vec3 eye = car ? glm::vec3(0, 2.2f, 5.2f) : glm::vec3(0, 1.25f, 3.0f);
  const glm::vec3 target = car ? glm::vec3(0, 0.8f, 0) : glm::vec3(0, 0.9f, 0);
  const float aspect = size.x / std::max(size.y, 1.0f);
  // Wide enough to hold the model whatever the rectangle's shape.
  const float fov = std::clamp((car ? 42.0f : 38.0f) / std::min(aspect, 1.0f), 30.0f, 90.0f);
  return {glm::lookAtLH(eye, target, glm::vec3(0, 1, 0)), glm::perspectiveLH_NO(glm::radians(fov), aspect, 0.1f, 100.0f),
          eye, size};
}

}  // namespace sky
