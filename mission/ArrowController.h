#pragma once
// ArrowController: turns its pointer object to face the mission's current checkpoint (the
// active object tagged "Arrow", skipping those under a goal whose GoalMarker is no longer
// shown, such as a beaten enemy), measures the hero's distance to it, and logs that distance
// once, in its first frame. Keeps the screen from sleeping.
#include <cstdint>

#include "engine/core/ClassWide.h"
#include "engine/core/Component.h"

namespace sky {

class ArrowController : public Component {
  SKY_COMPONENT(ArrowController)
 public:
  float _distance = 0.0f;
  std::int32_t distancetraveled = 0;
  std::int32_t totaldistance = 0;
  bool distancecheck = false;  // the one-time log has been written

  static ClassWide<Ref<ArrowController>> instance;

  Transform* GetActiveCheckPoint() const;
  Transform* GetActivePlayer() const;

  void start() override;
  void update() override;
};

}  // namespace sky
