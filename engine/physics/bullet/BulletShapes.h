#pragma once
// Bullet shapes for our colliders, and the conversions between GLM and Bullet types.
// A shape is built at the collider's world size (see Collider.h for how scale applies);
// ShapeParams is that size, so the world can tell when a rescale needs a new shape.
#include <memory>
#include <string>

#include <btBulletCollisionCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace sky {

struct ShapeParams {
  Collider::Shape shape;
  int axis;        // capsule: its axis; hull: its primitive (Primitive's value)
  glm::vec3 dims;  // box: full size; sphere: radius, 0, 0; capsule: radius, height, 0; hull: scale
  bool operator==(const ShapeParams&) const = default;
};

// Sizes below this are taken as this, so a shape never degenerates.
inline constexpr float kMinShapeSize = 1e-3f;

ShapeParams shapeParamsOf(const Collider& c);
// Every collider shape is convex: contact tests between triggers rely on it.
std::unique_ptr<btConvexShape> makeShape(const ShapeParams& params);
// What is wrong with a collider's fields as a content author set them ("" when nothing is).
std::string fieldProblem(const Collider& c);

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}  // namespace sky
