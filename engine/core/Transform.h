#pragma once
// Position, rotation and scale of a scene object, local to its parent. +Y is up and an
// object's forward is its local +Z, right its local +X. World values are derived through the
// parents on demand. Every change bumps version(), which physics uses to notice code moves.
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace sky {

class SceneObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  // The object this transform places.
  SceneObject& object() const { return owner_; }

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p);
  void setLocalRotation(const glm::quat& r);
  void setLocalScale(const glm::vec3& s);

  glm::vec3 position() const;
  glm::quat rotation() const;
  void setPosition(const glm::vec3& p);
  void setRotation(const glm::quat& r);
  void setPositionAndRotation(const glm::vec3& p, const glm::quat& r);

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  // Moves by an offset given in the object's own axes (Self) or the world's.
  void translate(const glm::vec3& offset, Space space = Space::Self);
  // Rotates by Euler angles in degrees (about Z, then X, then Y).
  void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  // Turns forward towards the target, keeping up as close to worldUp as it can.
  void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

  glm::mat4 localMatrix() const;
  glm::mat4 worldMatrix() const;
  glm::vec3 eulerAngles() const;  // degrees

  std::uint64_t version() const { return version_; }

 private:
  const Transform* parentTransform() const;
  void changed();

  SceneObject& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::uint64_t version_ = 0;
};

glm::quat eulerDegrees(const glm::vec3& degrees);

}  // namespace sky
