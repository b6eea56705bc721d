#pragma once
// Small pieces the character's behaviours share.
#include <stdexcept>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace sky {

class Transform;

// A component the user needs on its own object; without it the error names both.
template <class T>
T& requiredOn(const Component& user, const char* what) {
  T* found = user.object().getComponent<T>();
  if (found == nullptr) throw std::runtime_error(user.describe() + " needs a " + what + " on its object");
  return *found;
}

// Turns the object about the vertical to face along a direction (its length does not matter).
void faceAlong(Transform& t, const glm::vec3& direction);
// The behaviour does the moving: a rigid body on the object keeps no velocity of its own.
void holdBodyStill(SceneObject& o);

}  // namespace sky
