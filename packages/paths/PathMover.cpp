/*
 * Carries an object along a track laid through waypoints at a steady speed. start() samples the
 * waypoints once into track_, with the distance from the start to each point in cumulative_, so
 * waypoints moved later do not change the path. Each update() advances travelled_, and place()
 * turns that distance into a position and, if asked, a facing. Pausing stops the advance but keeps
 * the place.
 */
#include "packages/paths/PathMover.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace sky {

SKY_DESCRIBE(PathMover, d) {
  SKY_FIELD(d, waypoints);
  SKY_FIELD(d, closed);
  SKY_FIELD(d, smooth);
  SKY_FIELD(d, speed);
  SKY_FIELD(d, faceAlong);
}

namespace {

constexpr int kPiecesPerCurvedLeg = 16;

// Catmull-Rom through p1..p2, with p0 and p3 shaping the ends.
glm::vec3 curvePoint(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float t) {
  // At t = 0 this gives p1 and at t = 1 it gives p2, so neighbouring legs meet exactly at the
  // waypoints.
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

}  // namespace

void PathMover::start() {
  buildTrack();
  travelled_ = 0.0f;
  finished_ = false;
  // Done here because place() does nothing for a track of one point.
  if (!track_.empty()) transform().setPosition(track_.front());
  if (track_.size() < 2) {
    log().note("warning: " + describe() + ": a path needs at least two waypoints; it stays where it is");
    finished_ = true;
  }
  place();
}

void PathMover::buildTrack() {
  std::vector<glm::vec3> points;
  for (std::size_t i = 0; i < waypoints.size(); ++i) {
    if (!waypoints[i]) {
      log().note("warning: " + describe() + ": waypoint " + std::to_string(i) + " is not set; left out");
      continue;
    }
    points.push_back(waypoints[i]->transform().position());
  }
  track_.clear();
  cumulative_.clear();
  const std::size_t n = points.size();
  if (n == 0) return;
  // Four waypoints make three legs when open and four when closed, the last one leading back to
  // the first.
  const std::size_t legs = n < 2 ? 0 : (closed ? n : n - 1);
  track_.push_back(points[0]);
  // Curves ask for neighbours beyond both ends. With four points, at(-1) is point 3 on a closed
  // path and point 0 on an open one. The added count is needed because % keeps the minus sign.
  auto at = [&](std::ptrdiff_t i) {
    const auto count = static_cast<std::ptrdiff_t>(n);
    if (closed) return points[static_cast<std::size_t>(((i % count) + count) % count)];
    return points[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, count - 1))];
  };
  for (std::size_t leg = 0; leg < legs; ++leg) {
    const auto i = static_cast<std::ptrdiff_t>(leg);
    if (!smooth) {
      track_.push_back(at(i + 1));
      continue;
    }
    // Starts at 1 because the leg's first point is already on the track.
    for (int k = 1; k <= kPiecesPerCurvedLeg; ++k)
      track_.push_back(curvePoint(at(i - 1), at(i), at(i + 1), at(i + 2), static_cast<float>(k) / kPiecesPerCurvedLeg));
  }
  cumulative_.reserve(track_.size());
  float total = 0.0f;
  // One entry per track point, in rising order, as the binary search in place() needs.
  cumulative_.push_back(0.0f);
  for (std::size_t i = 1; i < track_.size(); ++i) {
    total += glm::distance(track_[i - 1], track_[i]);
    cumulative_.push_back(total);
  }
}

PathMover& PathMover::on(const ObjectRef& vehicle, const char* field) {
  SceneObject& o = *vehicle;
  if (auto* mover = o.getComponent<PathMover>()) return *mover;
  throw MissingReference(std::string(field) + " " + o.path() + " has no PathMover");
}

void PathMover::pause(float seconds) {
  paused_ = true;
  // A time of 0 marks a pause without an end: for 0 seconds or less, only resume() lifts it.
  resumeAt_ = seconds > 0.0f ? time().time() + seconds : 0.0;
}

void PathMover::resume() { paused_ = false; }

void PathMover::update() {
  if (paused_ && resumeAt_ > 0.0 && time().time() >= resumeAt_) paused_ = false;
  if (paused_ || finished_ || length() <= 0.0f) return;
  travelled_ += speed * time().deltaTime();
  if (closed) {
    // The remainder keeps its sign, so a negative speed needs the next line: on a loop of 10, -1
    // becomes 9.
    travelled_ = std::fmod(travelled_, length());
    if (travelled_ < 0.0f) travelled_ += length();
  } else if (travelled_ >= length()) {
    // Held at the exact end, and place() still runs once more to put the object there.
    travelled_ = length();
    finished_ = true;
  } else if (travelled_ < 0.0f) {
    // Running backwards stops at the start without finishing, so a later positive speed moves it
    // on again.
    travelled_ = 0.0f;
  }
  place();
}

void PathMover::place() {
  if (track_.size() < 2) return;
  // The piece the object is on: the first point whose distance lies beyond travelled_.
  auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), travelled_);
  std::size_t next = static_cast<std::size_t>(it - cumulative_.begin());
  // At the very end the search finds nothing beyond, and the clamp picks the last piece. With
  // distances 0, 4 and 10, travelled_ 5 gives next = 2 and f = 1/6, and travelled_ 10 gives next =
  // 2 and f = 1.
  next = std::clamp<std::size_t>(next, 1, track_.size() - 1);
  const std::size_t prev = next - 1;
  const float piece = cumulative_[next] - cumulative_[prev];
  // Waypoints on the same spot make a piece of length 0, which must not be divided by and has no
  // direction to face.
  const float f = piece > 0.0f ? (travelled_ - cumulative_[prev]) / piece : 0.0f;
  const glm::vec3 here = track_[prev] + (track_[next] - track_[prev]) * f;
  transform().setPosition(here);
  if (faceAlong && piece > 0.0f) transform().lookAt(here + (track_[next] - track_[prev]));
}

}  // namespace sky
