#pragma once
// FlyingControl, on the hero: while a flight-toggle request is pending it shows the flight
// controls and lifts the hero while the climb button is held (up to maxHieght) or lowers it
// by `gravity` when it is not; otherwise the ground controls and attack buttons are back. The
// climb button stops working in every frame the hero touches anything (a sphere of 0.9 round
// the capsule's centre). Fire makes the hero flinch, at most once a second of game time.
// The climb and sink steps are fixed distances a frame, not per second.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/scene/Camera.h"

namespace sky {

class FlyingControl : public Component {
  SKY_COMPONENT(FlyingControl)
 public:
  float gravity = 0.1f;
  float maxHieght = 0.0f;
  Ref<Animator> animController;  // taken from its own object when it starts
  Ref<Camera> flyingCam;
  ObjectRef flyinControls;
  ObjectRef thirdPersonControls;
  ObjectRef ActionButtons;
  bool canFly = false;      // the climb button is held
  bool fireEffect = true;   // the flinch in fire is armed

  static constexpr float kContactRadius = 0.9f;
  static constexpr float kClimbStep = 0.02f;

  void start() override;
  void update() override;
  void onTriggerStay(Collider& other) override;

  void FlyBtn(bool value);
  void fireHealthWait();
  // Freezes game time; only an animation event would call it.
  void TimeScale();

 private:
  void climbOrSink();
  void contactTest();

  std::vector<Collider*> touching_;  // contactTest's room, reused every frame
};

}  // namespace sky
