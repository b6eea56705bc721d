#pragma once
// WaterSplash: on a sheet of water (a "plane" Look, one unit square scaled to the water's size,
// its top the object's height). When the hero (the active object tagged "Player") goes into it,
// walking in across its edge or dropping in from above, a copy of `splash` appears where the
// hero broke the surface, for `splashFor` seconds. Only a look: nothing in play changes.
//
// In the water means over the sheet and no higher than `wade` above its top. A hero first seen
// in the water (a level's start, a respawn) has not gone in, so it makes no splash, and nor does
// one that swims on from one sheet into another laid over it (a level's sea on the city's).
//
// Fields (scene files): splash, splashFor, wade.
#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace sky {

class WaterSplash : public Component {
  SKY_COMPONENT(WaterSplash)
 public:
  TemplateRef splash;
  float splashFor = 2.0f;
  float wade = 0.3f;

  void onEnable() override;
  void onDisable() override;
  void update() override;

  // Whether a point is in this water (over the sheet, at most `wade` above its top).
  bool holds(const glm::vec3& point) const;

 private:
  ObjectRef seen_;  // the hero whose last frame inWater_ says
  glm::vec3 last_{0.0f};  // where that hero was
  bool inWater_ = false;
};

}  // namespace sky
