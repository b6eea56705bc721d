/*
 * Builds a camera's matrices from its transform and lens, and uses the same matrices to find where
 * world points fall.
 */
#include "engine/render/View.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/scene/Camera.h"

namespace sky {

View View::through(const Camera& camera, glm::vec2 size) {
  const Transform& t = camera.transform();
  // Position and rotation only: a scale on the camera's object does not reach the view.
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  const float aspect = size.x / std::max(size.y, 1.0f);
  const glm::mat4 projection =
      glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearClip, camera.farClip);
  return {glm::inverse(pose), projection, t.position(), size};
}

glm::vec3 View::inCamera(const glm::vec3& world) const { return glm::vec3(view * glm::vec4(world, 1.0f)); }

std::optional<glm::vec2> View::onScreen(const glm::vec3& world) const {
  const glm::vec4 clip = projection * view * glm::vec4(world, 1.0f);
  // With this projection w is the distance ahead; dividing by zero or less would fail or mirror
  // points from behind onto the screen.
  if (clip.w <= 1e-4f) return std::nullopt;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return (ndc * 0.5f + 0.5f) * size;
}

}  // namespace sky
