#include "engine/render/ShadowBox.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "engine/render/View.h"

namespace sky {

const glm::vec3 kSunDirection = glm::normalize(glm::vec3(-0.45f, 0.8f, -0.35f));

bool ShadowBox::covers(const glm::vec3& point) const {
  const glm::vec3 d = glm::vec3(lightView * glm::vec4(point, 1.0f)) - glm::vec3(lightView * glm::vec4(centre, 1.0f));
  const float inner = radius * kFadeStart;
  return std::abs(d.x) < inner && std::abs(d.y) < inner;
}

ShadowBox fitShadowBox(const glm::vec3& focus, const glm::vec3& towardsSun, float radius, float depth, int mapSize) {
  ShadowBox box;
  box.radius = radius;
  box.texel = 2.0f * radius / static_cast<float>(mapSize);
  // The light's axes turn with the sun only, never with the focus: moving the focus then slides
  // the map across the world, and snapping that slide to whole texels keeps every texel where
  // it was.
  const glm::vec3 up = std::abs(towardsSun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 axes = glm::lookAtRH(glm::vec3(0.0f), -towardsSun, up);
  glm::vec3 at(axes * glm::vec4(focus, 1.0f));
  at.x = std::floor(at.x / box.texel + 0.5f) * box.texel;
  at.y = std::floor(at.y / box.texel + 0.5f) * box.texel;
  box.centre = glm::vec3(glm::inverse(axes) * glm::vec4(at, 1.0f));
  box.lightView = axes;
  // The light looks down its -Z: a point at light z has depth -z.
  const glm::mat4 projection =
      glm::orthoRH_NO(at.x - radius, at.x + radius, at.y - radius, at.y + radius, -at.z - depth, -at.z + depth);
  box.viewProjection = projection * axes;
  return box;
}

ShadowBox shadowBoxFor(const View& view, int mapSize) {
  // The view's +Z (the camera's forward) in world axes: the third row of the view matrix.
  const glm::vec3 forward(view.view[0][2], view.view[1][2], view.view[2][2]);
  return fitShadowBox(view.eye + glm::normalize(forward) * 16.0f, kSunDirection, 30.0f, 150.0f, mapSize);
}

}  // namespace sky
