#pragma once
// GoalMarker: marks a goal the player must reach or beat next. It is content: put on the goal's
// object (a stage volume, the hospital, the finish, an enemy), it is shown exactly while that
// object is active in the hierarchy, so the level's own activation steps move it from goal to
// goal. A marker of kind "beat" also goes once its object's Health is used up (a beaten enemy
// stays in the street). The HUD draws a beam or icon over each shown marker, a pointer at the
// screen's edge for those off screen, and the map's goal icons; the autoplay bot and the level
// start's camera steer by them.
//
// Fields (scene files): label (a word or two for the icon), kind ("reach" or "beat"), height
// (metres above the object's position where the icon floats).
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace sky {

class Scene;

class GoalMarker : public Component {
  SKY_COMPONENT(GoalMarker)
 public:
  std::string label;
  std::string kind = "reach";
  float height = 3.0f;

  bool isEnemy() const { return kind == "beat"; }
  // Active and enabled, and for an enemy while its health lasts.
  bool shown() const;
  glm::vec3 iconPosition() const;

  // The markers shown in a scene now, in the order they became active (a level's content in
  // scene order, then each later stage as it opens): the first is the goal to face first.
  static std::vector<GoalMarker*> shownIn(const Scene& scene);
  // The same into a list the caller keeps, for per-frame use without allocating.
  static void collectShown(const Scene& scene, std::vector<GoalMarker*>& out);

  void onEnable() override;
  void onDisable() override;
};

}  // namespace sky
