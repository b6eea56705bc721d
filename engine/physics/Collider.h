#pragma once
// Colliders: a box, sphere or capsule shape around the object, solid or a trigger volume.
// A collider on an object with no rigid body is static.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace sky {

class RigidBody;

class Collider : public Component {
 public:
  static constexpr const char* kTypeName = "Collider";
  enum class Shape { Box, Sphere, Capsule };

  bool isTrigger = false;
  glm::vec3 center{0.0f};

  virtual Shape shape() const = 0;
  // The rigid body on this object or a parent, if any.
  RigidBody* attachedBody() const;

  void onEnable() override;
  void onDisable() override;

  // Physics backends keep their per-collider handle here.
  void* backendData = nullptr;
};

class BoxCollider : public Collider {
  SKY_COMPONENT(BoxCollider)
 public:
  glm::vec3 size{1.0f};
  Shape shape() const override { return Shape::Box; }
};

class SphereCollider : public Collider {
  SKY_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
  Shape shape() const override { return Shape::Sphere; }
};

class CapsuleCollider : public Collider {
  SKY_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.0f;
  std::int32_t direction = 1;  // axis: 0 = X, 1 = Y, 2 = Z
  Shape shape() const override { return Shape::Capsule; }
};

}  // namespace sky
