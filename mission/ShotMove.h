#pragma once
// ShotMove: the slow move of one cut-scene shot, on the object of the shot's camera. The
// content's transform is where the shot starts; over `duration` seconds of game time the camera
// travels by `travel` and turns by `turn`, eased in and out, then holds its end pose. The shot
// begins when its camera is switched on (the cut-scene's first camera when the cut-scene opens,
// the second at its cut) and starts again from the start pose each time it is switched on.
//
// Fields (scene files):
//   travel    metres moved over the shot, in the parent's axes ([0, 0, 0]: no dolly)
//   turn      degrees turned over the shot: y pans about the vertical, x tilts about the
//             camera's own horizontal, z rolls about its forward ([0, 0, 0]: no pan)
//   duration  seconds of game time the move takes; 0 keeps the camera still
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/Camera.h"

namespace sky {

class ShotMove : public Component {
  SKY_COMPONENT(ShotMove)
 public:
  glm::vec3 travel{0.0f};
  glm::vec3 turn{0.0f};
  float duration = 0.0f;

  void awake() override;
  void onDisable() override;
  void update() override;

  // How far along the move is after `elapsed` seconds: 0 at the start, 1 from the end on,
  // eased in and out between.
  float progress(float elapsed) const;

 private:
  void place(float along);

  Ref<Camera> camera_;
  glm::vec3 startPosition_{0.0f};
  glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool running_ = false;
  float elapsed_ = 0.0f;
};

}  // namespace sky
