/*
 * Turns a collider's fields and world scale into ShapeParams, turns those into a Bullet shape, and
 * words a warning for fields a content author got wrong. The params are plain values, so the world
 * can compare fresh ones with those a shape was built from and build a new shape only when they
 * differ. The warning does not stop the build: bad fields are clamped or replaced and still give a
 * shape.
 */
#include "engine/physics/bullet/BulletShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HullCollider.h"
#include "engine/physics/SphereCollider.h"

namespace sky {

namespace {
float atLeast(float v) { return std::max(v, kMinShapeSize); }

// std::to_string writes six decimals. Zeros go first and then a bare point, so 0.500000 becomes
// 0.5; the point stops the stripping, so 100.000000 becomes 100 and not 1.
std::string number(float v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

ShapeParams shapeParamsOf(const Collider& c) {
  switch (c.shape()) {
    case Collider::Shape::Box: {
      const glm::vec3 s = static_cast<const BoxCollider&>(c).worldSize();
      return {Collider::Shape::Box, 0, {atLeast(s.x), atLeast(s.y), atLeast(s.z)}};
    }
    case Collider::Shape::Sphere:
      return {Collider::Shape::Sphere, 0, {atLeast(static_cast<const SphereCollider&>(c).worldRadius()), 0, 0}};
    case Collider::Shape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      const float r = atLeast(cap.worldRadius());
      const int axis = cap.direction >= 0 && cap.direction <= 2 ? cap.direction : 1;
      // Checked again against the raised radius: radius 0 and height 0 give r = 0.001 and a height
      // of 0.002.
      return {Collider::Shape::Capsule, axis, {r, std::max(cap.worldHeight(), 2.0f * r), 0}};
    }
    case Collider::Shape::Hull: {
      const Primitive shape = static_cast<const HullCollider&>(c).hullPrimitive();
      const glm::vec3 s = c.worldScale();
      // The axis slot carries the primitive, so a changed primitive makes the params compare as
      // different.
      return {Collider::Shape::Hull, static_cast<int>(shape), {atLeast(s.x), atLeast(s.y), atLeast(s.z)}};
    }
  }
  return {Collider::Shape::Sphere, 0, {kMinShapeSize, 0, 0}};
}

std::unique_ptr<btConvexShape> makeShape(const ShapeParams& params) {
  switch (params.shape) {
    // btBoxShape takes half extents, so a full size of 2 goes in as 1.
    case Collider::Shape::Box:
      // Bullet keeps a thin box's margin inside its extents by itself.
      return std::make_unique<btBoxShape>(toBt(params.dims * 0.5f));
    case Collider::Shape::Sphere:
      return std::make_unique<btSphereShape>(params.dims.x);
    case Collider::Shape::Capsule: {
      // Bullet's height is the straight part between the two caps.
      const float r = params.dims.x;
      // Height 2 with radius 0.5 leaves a straight part of 1.
      const float straight = std::max(params.dims.y - 2.0f * r, 0.0f);
      if (params.axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
      if (params.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
      return std::make_unique<btCapsuleShape>(r, straight);
    }
    case Collider::Shape::Hull: {
      auto hull = std::make_unique<btConvexHullShape>();
      // The false puts off the bounds update, which is done once for all points by
      // recalcLocalAabb() below.
      for (const MeshVertex& v : makeMesh(static_cast<Primitive>(params.axis)).vertices)
        hull->addPoint(toBt(v.position), false);
      hull->setLocalScaling(toBt(params.dims));
      // Bullet rounds a hull by its margin outside the points: kept thin, so what stands on it
      // stands on what is drawn.
      hull->setMargin(0.01f);
      // Comes last because the cached bounds take in both the scaling and the margin.
      hull->recalcLocalAabb();
      return hull;
    }
  }
  return std::make_unique<btSphereShape>(kMinShapeSize);
}

// Judges the raw fields, before abs() and the clamps above hide a bad value.
std::string fieldProblem(const Collider& c) {
  switch (c.shape()) {
    case Collider::Shape::Box: {
      const glm::vec3 s = static_cast<const BoxCollider&>(c).size;
      if (s.x <= 0 || s.y <= 0 || s.z <= 0)
        return "size [" + number(s.x) + ", " + number(s.y) + ", " + number(s.z) + "] must be above 0 on every axis";
      return "";
    }
    case Collider::Shape::Sphere: {
      const float r = static_cast<const SphereCollider&>(c).radius;
      return r > 0 ? "" : "radius " + number(r) + " must be above 0";
    }
    case Collider::Shape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      if (cap.radius <= 0) return "radius " + number(cap.radius) + " must be above 0";
      // A height of 0 passes, as worldHeight() raises it to the two caps.
      if (cap.height < 0) return "height " + number(cap.height) + " must not be below 0";
      if (cap.direction < 0 || cap.direction > 2)
        return "direction " + std::to_string(cap.direction) + " must be 0 (X), 1 (Y) or 2 (Z); using 1";
      return "";
    }
    case Collider::Shape::Hull: {
      const auto& hull = static_cast<const HullCollider&>(c);
      if (primitiveNamed(hull.primitive) == hull.hullPrimitive()) return "";
      std::string list;
      for (const std::string& n : hullPrimitiveNames()) list += (list.empty() ? "" : ", ") + n;
      return "primitive \"" + hull.primitive + "\" is not a solid shape (one of " + list + "); using a cube";
    }
  }
  return "";
}

}  // namespace sky
