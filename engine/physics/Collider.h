#pragma once
// What every collider has: a shape around the object (BoxCollider, SphereCollider,
// CapsuleCollider, HullCollider), solid or a trigger volume. A collider on an object with no rigid body (on
// it or a parent) is static: it stays where its transform puts it, and a code move of the
// transform moves it.
//
// Fields (scene files) of every shape: isTrigger, center (offset in the object's own axes,
// scaled with it).
//
// The object's world scale applies, each shape in its own way. The physics world reads the
// fields when the collider is enabled and again when its object's scale changes; to change a
// shape or isTrigger later, disable and enable the collider.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace sky {

class RigidBody;

class Collider : public Component {
 public:
  static constexpr const char* kTypeName = "Collider";
  enum class Shape { Box, Sphere, Capsule, Hull };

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

}  // namespace sky
