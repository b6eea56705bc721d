#pragma once
// Colliders: a box, sphere or capsule shape around the object, solid or a trigger volume.
// A collider on an object with no rigid body (on it or a parent) is static: it stays where its
// transform puts it, and a code move of the transform moves it.
//
// Fields (scene files): isTrigger, center (offset in the object's own axes, scaled with it),
// then per shape: size (box, full edge lengths); radius (sphere, capsule); height (capsule,
// end to end) and direction (capsule axis: 0 = X, 1 = Y, 2 = Z).
//
// The object's world scale applies: a box scales per axis; a sphere by the largest axis; a
// capsule's height by its own axis and its radius by the larger of the other two. The physics
// world reads the fields when the collider is enabled and again when its object's scale
// changes; to change a shape or isTrigger later, disable and enable the collider.
#include <cstdint>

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
  // Where the centre is in the world, and the object's world scale (per axis, always positive).
  glm::vec3 worldCentre() const;
  glm::vec3 worldScale() const;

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
  glm::vec3 worldSize() const;
};

class SphereCollider : public Collider {
  SKY_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
  Shape shape() const override { return Shape::Sphere; }
  float worldRadius() const;
};

class CapsuleCollider : public Collider {
  SKY_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.0f;
  std::int32_t direction = 1;  // axis: 0 = X, 1 = Y, 2 = Z
  Shape shape() const override { return Shape::Capsule; }
  // Never shorter than its two end caps.
  float worldRadius() const;
  float worldHeight() const;
};

}  // namespace sky
