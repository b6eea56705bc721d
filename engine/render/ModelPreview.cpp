#include "engine/render/ModelPreview.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/Figure.h"
#include "engine/render/Mesh.h"

namespace sky {

namespace {

void part(DrawList& out, Primitive p, const glm::mat4& m, const glm::vec4& colour) {
  out.opaque[static_cast<std::size_t>(p)].push_back({m, colour, {}});
}

glm::mat4 box(const glm::mat4& root, glm::vec3 at, glm::vec3 size) {
  return glm::scale(glm::translate(root, at), size);
}

}  // namespace

void addPreviewModel(std::string_view model, const glm::vec4& colour, float degrees, double time, DrawList& out,
                     int suit) {
  const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 1, 0));
  if (model == "car") {
    const glm::vec4 glass(0.15f, 0.2f, 0.3f, 1.0f), tyre(0.08f, 0.08f, 0.08f, 1.0f);
    part(out, Primitive::Cube, box(turn, {0, 0.65f, 0}, {1.9f, 0.6f, 4.2f}), colour);
    part(out, Primitive::Cube, box(turn, {0, 1.2f, -0.3f}, {1.6f, 0.55f, 2.1f}), glass);
    for (float x : {-0.95f, 0.95f})
      for (float z : {-1.35f, 1.35f}) {
        const glm::mat4 wheel = glm::rotate(glm::translate(turn, {x, 0.4f, z}), glm::radians(90.0f), glm::vec3(0, 0, 1));
        part(out, Primitive::Cylinder, glm::scale(wheel, {0.8f, 0.3f, 0.8f}), tyre);
      }
    return;
  }
  // A figure stands centred on its root: lift it so its feet are on the origin.
  addFigure(glm::translate(glm::mat4(1.0f), {0, 0.95f, 0}) * turn, {FigureBuild::Hero, suit, "idle", colour, 0}, nullptr,
            false, time, out);
}

View previewView(std::string_view model, glm::vec2 size) {
  const bool car = model == "car";
  const glm::vec3 eye = car ? glm::vec3(0, 2.6f, 6.2f) : glm::vec3(0, 1.25f, 3.0f);
  const glm::vec3 target = car ? glm::vec3(0, 0.7f, 0) : glm::vec3(0, 0.9f, 0);
  const float aspect = size.x / std::max(size.y, 1.0f);
  // Wide enough to hold the model whatever the rectangle's shape.
  const float fov = std::clamp((car ? 42.0f : 38.0f) / std::min(aspect, 1.0f), 30.0f, 90.0f);
  return {glm::lookAtLH(eye, target, glm::vec3(0, 1, 0)), glm::perspectiveLH_NO(glm::radians(fov), aspect, 0.1f, 100.0f),
          eye, size};
}

}  // namespace sky
