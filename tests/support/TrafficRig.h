#pragma once
// A street for the traffic tests: cars on a straight two-waypoint road, each with a trigger
// volume and a PathMover, and the scene's horn.
#include <string>

#include "engine/audio/AudioSource.h"
#include "objectives/avoidtrafic.h"
#include "objectives/playhorn.h"
#include "packages/paths/PathMover.h"
#include "tests/support/TriggerRig.h"

namespace sky::test {

class TrafficRig : public TriggerRig {
 public:
  TrafficRig() {
    add("Hero", "Player");
    auto& h = add("horn");
    auto& source = h.addComponent<AudioSource>();
    auto& p = h.addComponent<playhorn>();
    p.impact = "horn";
    p.audio = source.refAs<AudioSource>();
  }

  // A car driving along +X from x = 0 at 5 units a second, with its own volume.
  avoidtrafic& car(const std::string& name, float z = 0.0f) {
    auto& from = add(name + "From");
    from.transform().setPosition({0, 0, z});
    auto& to = add(name + "To");
    to.transform().setPosition({1000, 0, z});
    auto& c = add(name, "Untagged");
    auto& mover = c.addComponent<PathMover>();
    mover.waypoints = {from.ref(), to.ref()};
    mover.closed = false;
    mover.speed = 5.0f;
    auto& traffic = c.addComponent<avoidtrafic>();
    traffic.car = c.ref();
    return traffic;
  }
  float x(const std::string& name) const { return at(name).transform().position().x; }
};

}  // namespace sky::test
