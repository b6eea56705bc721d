#pragma once
// MiniMap: a small map in a corner of the HUD, painted in its element's rectangle: the streets
// and buildings round the hero seen from above, the hero as an arrowhead along its heading, the
// places to reach (kept on the map's edge when farther than it shows) and the enemies still
// standing. It turns with the drawn camera, so up on the map is ahead on the screen, or keeps
// north (+Z) up when the stored setting "MapNorthUp" is 1 (MapOrientationChoice sets it).
//
// Fields (scene files): range, the metres from the hero to the map's edge.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/render/ScreenPainter.h"

namespace sky {

class Scene;
class SceneObject;

struct MapIcon {
  enum class Kind { Street, Building, Goal, Enemy, Hero };
  Kind kind;
  const SceneObject* object;
  glm::vec2 at;            // world X, Z
  glm::vec2 halfX{0.0f};   // a footprint's half axes in world X, Z (streets, buildings)
  glm::vec2 halfZ{0.0f};
  glm::vec2 facing{0.0f, 1.0f};  // the hero's heading, unit
};

class MiniMap : public Component, public PaintsOnScreen {
  SKY_COMPONENT(MiniMap)
 public:
  float range = 90.0f;

  // What the map shows of a scene, in this order: streets (Looks patterned "lanes"), buildings
  // (patterned as a façade: "windows", "brick", "glass"), places to reach (shown GoalMarkers of kind "reach"), enemies (active
  // objects tagged "Enemy" whose health lasts), the hero (the active object tagged "Player").
  // With a reach, only the streets and buildings that come within it of the hero.
  static void iconsOf(Scene& scene, std::vector<MapIcon>& out, float reach = 0.0f);

  // Which way is up on the map, as a world direction (X, Z), unit.
  glm::vec2 up() const;

  void paint(ScreenPainter& painter) const override;

 private:
  mutable std::vector<MapIcon> icons_;  // scratch, kept between frames
};

}  // namespace sky
