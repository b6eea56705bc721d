#pragma once
// OrbitCamera: keeps its object (a camera rig) circling a target at a distance, looking at a
// point offset from the target's origin. The player turns it with two virtual axes; while a
// lock-on target is set it swings round behind the character so both are in view.
//
// Fields (scene files): target, distance, yaw and pitch (degrees), targetOffset (the look
// point above the target; what the file gives is the value resetTargetOffsets() brings back),
// yawAxis / pitchAxis (virtual axis names, empty for none), turnSpeed (degrees per second).
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace sky {

class OrbitCamera : public Component {
  SKY_COMPONENT(OrbitCamera)
 public:
  ObjectRef target;
  float distance = 6.0f;
  float yaw = 0.0f;
  float pitch = 15.0f;
  glm::vec3 targetOffset{0.0f, 1.5f, 0.0f};
  std::string yawAxis = "CameraX";
  std::string pitchAxis = "CameraY";
  float turnSpeed = 120.0f;
  ObjectRef lockOnTarget;

  void awake() override { defaultOffset_ = targetOffset; }
  void lateUpdate() override;

  void resetTargetOffsets() { targetOffset = defaultOffset_; }
  void clearLockOn() { lockOnTarget = ObjectRef(); }
  // The camera's view direction flattened onto the ground, and its right: what "forward on the
  // stick" means for the character it follows.
  glm::vec3 groundForward() const;
  glm::vec3 groundRight() const;

 private:
  glm::vec3 defaultOffset_{0.0f};
};

}  // namespace sky
