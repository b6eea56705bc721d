#include "mission/GoalMarker.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "packages/character/Health.h"

namespace sky {

namespace {
// Every enabled marker of every live scene, in the order they were enabled. A marker leaves
// the list in onDisable, which deactivation, destruction and a scene's teardown all call, so
// it is bookkeeping, not state: resetting class-wide state leaves it alone.
std::vector<GoalMarker*>& enabledMarkers() {
  static std::vector<GoalMarker*> list;
  return list;
}
}  // namespace

SKY_DESCRIBE(GoalMarker, d) {
  SKY_FIELD(d, label);
  SKY_FIELD(d, kind, {"reach", "beat"});
  SKY_FIELD(d, height);
}

bool GoalMarker::shown() const {
  if (!isActiveAndEnabled()) return false;
  if (!isEnemy()) return true;
  const Health* health = object().getComponent<Health>();
  return health == nullptr || !health->depleted();
}

glm::vec3 GoalMarker::iconPosition() const { return transform().position() + glm::vec3(0.0f, height, 0.0f); }

void GoalMarker::onEnable() { enabledMarkers().push_back(this); }

void GoalMarker::onDisable() {
  auto& list = enabledMarkers();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void GoalMarker::collectShown(const Scene& scene, std::vector<GoalMarker*>& out) {
  out.clear();
  for (GoalMarker* m : enabledMarkers())
    if (&m->scene() == &scene && m->shown()) out.push_back(m);
}

std::vector<GoalMarker*> GoalMarker::shownIn(const Scene& scene) {
  std::vector<GoalMarker*> out;
  collectShown(scene, out);
  return out;
}

}  // namespace sky
