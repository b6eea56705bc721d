/*
 * Pauses a path-driven car when the hero enters and resumes it when the hero leaves. Entry looks
 * the horn up, sounds it and ends in stop1, which both clears walk and pauses the mover. Exit sets
 * walk itself and then calls play1, which touches only the mover. Both are also bound as handlers,
 * and play1 run that way leaves walk as it was.
 */
#include "objectives/avoidtrafic.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "objectives/playhorn.h"
#include "packages/paths/PathMover.h"

namespace sky {

ClassWide<Ref<avoidtrafic>> avoidtrafic::instance;

SKY_DESCRIBE(avoidtrafic, d) {
  SKY_FIELD(d, horn);
  SKY_FIELD(d, car);
  SKY_FIELD(d, walk);
  d.handler("stop1", &avoidtrafic::stop1);
  d.handler("play1", &avoidtrafic::play1);
}

void avoidtrafic::start() {
  instance = refAs<avoidtrafic>();
  walk = true;
}

void avoidtrafic::onTriggerEnter(Collider& other) {
  if (!other.object().compareTag("Player")) return;
  log().line("Kindly");
  SceneObject* found = scene().find("horn");
  // Cleared when the lookup finds nothing, so no reference from an earlier entry is kept.
  horn = found ? found->ref() : ObjectRef();
  if (playhorn* h = found ? found->getComponent<playhorn>() : nullptr)
    h->playhorn1();
  else
    // The car still halts: a silent horn must not let it run the hero over.
    log().note("warning: " + describe() + ": the scene has no active object named \"horn\" with a playhorn");
  stop1();
}

void avoidtrafic::onTriggerExit(Collider& other) {
  if (!other.object().compareTag("Player")) return;
  walk = true;
  play1();
}

void avoidtrafic::stop1() {
  walk = false;
  PathMover::on(car, "car").pause(0);
}

void avoidtrafic::play1() { PathMover::on(car, "car").resume(); }

}  // namespace sky
