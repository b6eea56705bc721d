#pragma once
// Pilot: plays a mission in play through a player's hands, by what the screen shows: it
// fights the enemies in view with the abilities on the HUD, and otherwise heads for the first
// goal the screen marks (the goal markers: the next person to carry, their drop-off, the
// finish), on a way found round the city's solids; where the HUD offers flight it flies the
// long stretches. Each frame act() looks and moves the hands; the runtime's frame
// follows. When a level is lost, stuck() says where the hero was stuck and why.
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/autoplay/NavGrid.h"

namespace sky {

class GoalMarker;
class Hands;
class Runtime;
class SceneObject;

class Pilot {
 public:
  Pilot(Runtime& runtime, Hands& hands) : runtime_(runtime), hands_(hands) {}

  // One look at the screen, then the hands' next moves.
  void act();
  // Lifts every finger (the mission is over).
  void stop();

  // Where the hero was and what it was after, and why it got no further.
  std::string stuck() const;
  // Game time from the first blow to the last enemy down (0 when there was no fight).
  double fightSeconds() const { return fightEnd_ > fightStart_ ? fightEnd_ - fightStart_ : 0.0; }
  bool fought() const { return fightStart_ >= 0.0; }
  // What it was after at some moment: "goal NAME" or "enemy NAME", empty before the first.
  const std::string& heading() const { return heading_; }
  // True from the frame the hero first stands in a goal (for a picture of the first goal).
  bool reachedFirstGoal() const { return goalsReached_ > 0; }
  // Take-offs so far.
  int flights() const { return flights_; }

 private:
  struct Goal {
    SceneObject* object = nullptr;  // the trigger volume (or the marker) to be in
    glm::vec3 centre{0.0f};
    glm::vec3 half{0.0f};
    std::string name;
  };

  bool findGoal(Goal& goal);
  SceneObject* enemyInView(SceneObject& hero, float range);
  void fight(SceneObject& hero, SceneObject& enemy);
  void travel(SceneObject& hero, const Goal& goal);
  void steerToward(SceneObject& hero, glm::vec3 to, float speed);
  bool inside(const SceneObject& hero, const Goal& goal) const;
  void plan(SceneObject& hero, glm::vec3 to);
  void holdAbility(const std::string& button, bool down);
  void watchProgress(SceneObject& hero, bool moving);
  double now() const;

  Runtime& runtime_;
  Hands& hands_;
  NavGrid grid_;
  std::vector<glm::vec2> way_;
  glm::vec3 planned_{1e9f};
  double plannedAt_ = -1e9;
  std::vector<GoalMarker*> markers_;
  std::set<const SceneObject*> reached_;
  ObjectRef current_;  // the marked goal headed for
  int goalsReached_ = 0;
  std::string heading_;
  std::string why_;  // the latest trouble
  glm::vec3 lastSeen_{0.0f};
  glm::vec3 checkFrom_{1e9f};
  double checkAt_ = 0.0;
  double dodgeUntil_ = -1.0;
  glm::vec3 dodge_{0.0f};
  int dodges_ = 0;
  double fightStart_ = -1.0;
  double fightEnd_ = -1.0;
  int lastDefeated_ = 0;
  int flights_ = 0;
  float flightSign_ = 1.0f;  // the flight stick pushed (1) or pulled (-1)
};

}  // namespace sky
