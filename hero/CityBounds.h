#pragma once
// CityBounds: keeps the hero (the active object tagged "Player") inside the city. Every frame,
// after the hero has moved, it holds the hero's position within the box from `min` to `max`
// on x and z, and under `max.y` (a flight ceiling), so walking, running or flying into the
// bounds slides along them. A hero that is below `fallLine` (it fell through the ground or off
// an edge, for any reason) is put back where it last stood on the ground inside the bounds
// (where it was first seen, for a hero that has not stood yet), with one log line.
//
// Fields (scene files): min, max (world corners; min.y is the street level, where a hero first
// seen below the fall line is put), fallLine (world height).
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace sky {

class CityBounds : public Component {
  SKY_COMPONENT(CityBounds)
 public:
  glm::vec3 min{-200.0f, 0.0f, -200.0f};
  glm::vec3 max{200.0f, 150.0f, 200.0f};
  float fallLine = -2.0f;

  void update() override;

  // The point the hero is put back at after a fall (its last footing).
  const glm::vec3& safePoint() const { return safe_; }

 private:
  ObjectRef seen_;  // the hero whose footing safe_ is
  glm::vec3 safe_{0.0f};
};

}  // namespace sky
