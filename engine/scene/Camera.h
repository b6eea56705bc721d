#pragma once
// A camera, as data: what the drawing sees through. The game switches cameras by enabling and
// disabling them (cut-scene shots, completion cameras, the car's camera), so which one is drawn
// follows one rule: of the cameras active and enabled, the one of highest depth; among equal
// depths, the last in scene order. Headless runs keep it as state that tests and scenarios read.
// Enabled cameras keep a list of their own, so choosing one looks at the few cameras, not at
// every component of the scene.
#include "engine/core/Component.h"

namespace sky {

class Scene;

class Camera : public Component {
  SKY_COMPONENT(Camera)
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  float depth = 0.0f;

  void onEnable() override;
  void onDisable() override;

  // The camera that is drawn, or nullptr when none is active and enabled.
  static Camera* drawn(Scene& scene);
};

}  // namespace sky
