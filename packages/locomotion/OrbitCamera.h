#pragma once
// OrbitCamera: keeps its object (a camera rig) circling a target at a distance, looking at a
// point offset from the target's origin. The player turns it, while it is the drawn camera (or
// no camera is drawn at all), by two virtual axes (keys and a stick: degrees per second) and
// by their drags (a finger or the mouse: degrees per screen height dragged); yaw turns freely,
// pitch stays within its limits. While a lock-on target is set it swings round behind the
// character so both are in view.
//
// It never ends inside a solid: a sphere cast from the look point out to where it would stand
// pulls it in front of the first wall, and it eases back out once the way is clear. Once a
// wall (or the ground) pulls its way in closer than riseFrom, it looks down more steeply
// (closePitch at its closest), standing as far out along that steeper way as is clear: it
// rises over the hero instead of pressing into his back, and never looks up from the ground.
//
// Fields (scene files): target, distance, yaw and pitch (degrees), targetOffset (the look
// point above the target; what the file gives is the value resetTargetOffsets() brings back),
// yawAxis / pitchAxis (virtual axis names, empty for none), turnSpeed (degrees per second),
// dragTurn (degrees per screen height), minPitch / maxPitch (degrees), castRadius (the sphere's
// radius), closest (the nearest it comes to the look point), easeOut (how fast it returns, per
// second), riseFrom (how close its way must be pulled in before it rises), closePitch
// (degrees: the pitch it looks down at when pulled in to closest).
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
  float dragTurn = 180.0f;
  float minPitch = -10.0f;
  float maxPitch = 75.0f;
  float castRadius = 0.3f;
  float closest = 0.8f;
  float easeOut = 4.0f;
  float riseFrom = 3.0f;
  float closePitch = 65.0f;
  ObjectRef lockOnTarget;

  void awake() override { defaultOffset_ = targetOffset; }
  void lateUpdate() override;

  void resetTargetOffsets() { targetOffset = defaultOffset_; }
  void clearLockOn() { lockOnTarget = ObjectRef(); }
  // Turns it (yaw only) to look from behind the target towards a point: a level's first goal.
  void face(const glm::vec3& point);
  // The camera's view direction flattened onto the ground, and its right: what "forward on the
  // stick" means for the character it follows.
  glm::vec3 groundForward() const;
  glm::vec3 groundRight() const;
  // How far from the look point it stands now: `distance`, or less in front of a wall.
  float reach() const { return reach_ < 0.0f ? distance : reach_; }
  // The pitch it looks down at now: `pitch`, raised towards closePitch as its way is pulled in
  // from riseFrom to closest.
  float viewPitch() const;

 private:
  bool turnsNow();
  // How far out the way from the focus along -view is clear of solids.
  float clearReach(const glm::vec3& focus, const glm::vec3& view) const;
  float eased(float now, float clear, float dt) const;

  glm::vec3 defaultOffset_{0.0f};
  // None yet (-1): the first frame stands where the casts say.
  float pulledIn_ = -1.0f;  // how far the way out at the player's pitch is clear
  float reach_ = -1.0f;     // how far out it stands, on the way at viewPitch()
};

}  // namespace sky
