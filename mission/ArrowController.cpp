#include "mission/ArrowController.h"

#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "mission/GoalMarker.h"

namespace sky {

ClassWide<Ref<ArrowController>> ArrowController::instance;

SKY_DESCRIBE(ArrowController, d) {
  SKY_FIELD(d, _distance);
  SKY_FIELD(d, distancetraveled);
  SKY_FIELD(d, totaldistance);
  SKY_FIELD(d, distancecheck);
}

namespace {
// A checkpoint under a goal whose marker has gone (a beaten enemy, who stays in the street)
// no longer guides.
bool goalStillOpen(const SceneObject& checkpoint) {
  for (const SceneObject* o = &checkpoint; o != nullptr; o = o->parent())
    if (const auto* marker = o->getComponent<GoalMarker>()) return marker->shown();
  return true;
}
}  // namespace

Transform* ArrowController::GetActiveCheckPoint() const {
  SceneObject* o = scene().findWithTag("Arrow", goalStillOpen);
  return o ? &o->transform() : nullptr;
}

Transform* ArrowController::GetActivePlayer() const {
  SceneObject* o = scene().findWithTag("Player");
  return o ? &o->transform() : nullptr;
}

void ArrowController::start() {
  // An empty reference also reads as empty once its component is destroyed (a scene load).
  if (!instance.get()) instance = refAs<ArrowController>();
  runtime().screen().sleepTimeout = Screen::kNeverSleep;
}

void ArrowController::update() {
  Transform* checkpoint = GetActiveCheckPoint();
  if (checkpoint) transform().lookAt(checkpoint->position());
  Transform* hero = GetActivePlayer();
  if (checkpoint && hero) _distance = glm::distance(hero->position(), checkpoint->position());
  if (!distancecheck) {
    distancetraveled = static_cast<std::int32_t>(_distance);  // toward zero
    log().line("Current Distance: " + std::to_string(distancetraveled));
    totaldistance += distancetraveled;
    log().line("Total Distance: " + std::to_string(totaldistance));
    distancecheck = true;
  }
}

}  // namespace sky
