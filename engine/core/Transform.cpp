#include "engine/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace sky {

namespace {

// A turn about one axis, its sine and cosine taken in double precision and rounded to float:
// the float sinf and cosf of glibc and of the browser build's C library differ in the last
// bit for some angles, and a content rotation must load the same in every build.
glm::quat turnAbout(double degrees, const glm::vec3& axis) {
  const double half = degrees * (3.14159265358979323846 / 360.0);
  const auto s = static_cast<float>(std::sin(half));
  return glm::quat(static_cast<float>(std::cos(half)), axis.x * s, axis.y * s, axis.z * s);
}

}  // namespace

glm::quat eulerDegrees(const glm::vec3& d) {
  // Z first, then X, then Y: roll, pitch, yaw.
  return turnAbout(d.y, glm::vec3(0, 1, 0)) * turnAbout(d.x, glm::vec3(1, 0, 0)) * turnAbout(d.z, glm::vec3(0, 0, 1));
}

const Transform* Transform::parentTransform() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::changed() {
  ++version_;
  owner_.transformChanged();
}

void Transform::setLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  changed();
}
void Transform::setLocalRotation(const glm::quat& r) {
  localRotation_ = glm::normalize(r);
  changed();
}
void Transform::setLocalScale(const glm::vec3& s) {
  localScale_ = s;
  changed();
}

glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::worldMatrix() const {
  const Transform* p = parentTransform();
  return p ? p->worldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const {
  const Transform* p = parentTransform();
  return p ? glm::vec3(p->worldMatrix() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

glm::quat Transform::rotation() const {
  const Transform* p = parentTransform();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setPosition(const glm::vec3& world) {
  const Transform* p = parentTransform();
  setLocalPosition(p ? glm::vec3(glm::inverse(p->worldMatrix()) * glm::vec4(world, 1.0f)) : world);
}

void Transform::setRotation(const glm::quat& world) {
  const Transform* p = parentTransform();
  setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
  setPosition(p);
  setRotation(r);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::translate(const glm::vec3& offset, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}

void Transform::rotate(const glm::vec3& euler, Space space) {
  const glm::quat q = eulerDegrees(euler);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 from = position();
  glm::vec3 dir = target - from;
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  glm::vec3 up = worldUp;
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  // quatLookAtLH points local +Z at the direction.
  setRotation(glm::quatLookAtLH(dir, up));
}

glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

}  // namespace sky
