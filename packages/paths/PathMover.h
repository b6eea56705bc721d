#pragma once
// PathMover: drives its object along a path of waypoints at a steady speed, in game time.
//
// Fields (scene files):
//   waypoints  the scene objects the path runs through, in order (their world positions, read
//              when the mover starts; the object is put on the first one then)
//   closed     after the last waypoint the path runs back to the first and goes round again;
//              an open path ends at its last waypoint and the object stays there
//   smooth     a curve through the waypoints instead of straight lines between them
//   speed      scene units per second of game time
//   faceAlong  the object turns to look the way it moves
//
// pause(seconds) halts it where it is: for that many seconds of game time, or, with 0, until
// resume() is called. resume() goes on from where it halted. Switching the component off (its
// enabled flag) stops it as well; a paused mover switched off and on again is still paused.
#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace sky {

class PathMover : public Component {
  SKY_COMPONENT(PathMover)
 public:
  std::vector<ObjectRef> waypoints;
  bool closed = true;
  bool smooth = false;
  float speed = 5.0f;
  bool faceAlong = true;

  // The mover of a vehicle that game logic halts or switches off. A vehicle without one is a
  // content fault, reported like a missing reference, naming the field that holds the vehicle.
  static PathMover& on(const ObjectRef& vehicle, const char* field);

  void pause(float seconds);
  void resume();
  bool paused() const { return paused_; }
  // An open path whose end has been reached.
  bool finished() const { return finished_; }
  // How far along the path the object is, in scene units from the first waypoint.
  float travelled() const { return travelled_; }
  float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }

  void start() override;
  void update() override;

 private:
  void buildTrack();
  void place();

  // The path as a polyline (a curve is sampled into short pieces) with the distance along it
  // at each point, so the object moves at the same speed on long and short legs.
  std::vector<glm::vec3> track_;
  std::vector<float> cumulative_;
  float travelled_ = 0.0f;
  bool paused_ = false;
  bool finished_ = false;
  double resumeAt_ = 0.0;  // game time; 0 with paused_ = until resume()
};

}  // namespace sky
