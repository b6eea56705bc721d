#pragma once
// GoalPointers: shows the player where to go. On the HUD element it sits on (the whole screen)
// it paints, for every shown GoalMarker, a floating icon with its label and distance over the
// goal while the goal is on screen, and a pointer at the screen's edge, turned towards it, while
// it is off screen or behind the camera (slid along the edge off the buttons and joysticks).
// Over each place to reach it stands a beam of light in the scene, seen from afar. Beside the
// guidance arrow over the hero it writes the arrow's distance, in whole metres.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/render/ScreenPainter.h"

namespace sky {

class GoalMarker;

class GoalPointers : public Component, public PaintsOnScreen, public DrawsInScene {
  SKY_COMPONENT(GoalPointers)
 public:
  float beamHeight = 60.0f;  // metres above the goal
  float edgeMargin = 70.0f;  // reference units between an edge pointer and the screen's edge

  // "12 m": the distance as the HUD writes it, whole metres (toward zero, as the arrow's log).
  static std::string distanceText(float metres);

  // Where a goal's icon goes: on screen at its own place, or pulled onto the edge of the
  // screen inset by margin (pixels) along the direction from the screen's centre towards it.
  struct Placement {
    glm::vec2 at;
    glm::vec2 towards;  // unit, on the screen: where an edge pointer points
    bool onScreen;
  };
  static Placement place(const View& view, const glm::vec3& world, float margin);

  void paint(ScreenPainter& painter) const override;
  void addToScene(double time, const View& view, DrawList& out) const override;
  void onEnable() override { DrawsInScene::enlist(*this); }
  void onDisable() override { DrawsInScene::leave(*this); }

 private:
  mutable std::vector<GoalMarker*> shown_;  // scratch, kept between frames
  mutable std::vector<UiRect> controls_;    // scratch: the buttons an edge pointer keeps off
};

}  // namespace sky
