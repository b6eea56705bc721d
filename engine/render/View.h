#pragma once
// A camera's view of the scene on a drawing surface: the matrices the scene is drawn with, and
// where a point of the scene falls on the screen (what the HUD's markers and bars are placed by).
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace sky {

class Camera;

struct View {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 eye{0.0f};
  glm::vec2 size{1.0f};  // the surface, pixels

  // Through a camera on a surface of that size (left-handed, as the scene: +Z forward).
  static View through(const Camera& camera, glm::vec2 size);

  // The point in the camera's own frame: +X right, +Y up, +Z ahead.
  glm::vec3 inCamera(const glm::vec3& world) const;
  // Pixels from the bottom left where the point shows, or nothing when it is not in front of
  // the camera (it may still fall outside the surface).
  std::optional<glm::vec2> onScreen(const glm::vec3& world) const;
};

}  // namespace sky
