/*
 * Decides, on each call of act, what the player's hands do next: fight a near enemy, else head for
 * the first marked goal, else hunt the remaining enemies, else wait. Fighting and walking both go
 * through steerToward, which keeps a planned way and turns its next corner into a joystick
 * position relative to the camera. Long stretches may be flown instead, steered directly by
 * travel. watchProgress looks for a hero who gets nowhere and starts a short sidestep. The reasons
 * noted on the way are put together by stuck.
 */
#include "game/autoplay/Pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/autoplay/Hands.h"
#include "mission/GoalMarker.h"
#include "packages/character/EnemyAI.h"
#include "packages/character/Health.h"
#include "packages/character/HeroController.h"
#include "packages/locomotion/FlightMode.h"
#include "packages/locomotion/GroundMove.h"
#include "packages/locomotion/OrbitCamera.h"

namespace sky {

namespace {

const char* const kPad = "/HUD/MobileControl/GroundControls/Pad";
const char* const kFlyStick = "/HUD/MobileControl/JoyStick_FlyControl";
const char* const kFlyButton = "/HUD/MobileControl/FlyButton";
const char* const kLand = "/HUD/MobileControl/JoyStick_FlyControl/Land";
const char* const kKick = "/HUD/MobileControl/ActionButtons/Kick";
const char* const kBolt = "/HUD/MobileControl/ActionButtons/Electric";
const char* const kLaser = "/HUD/MobileControl/ActionButtons/Laser";

// The ground plane as a 2D vector: its y is the world's Z.
glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }

std::string where(glm::vec3 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.0f, %.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return text;
}

std::string metres(float m) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f m", static_cast<double>(m));
  return text;
}

bool flying(SceneObject& hero) {
  const auto* f = hero.getComponent<FlightMode>();
  return f && f->flying;
}

// The volume a goal is: the trigger box on the object, or on its parent for a checkpoint
// that floats above one; for a person lying in the street, the trigger volume round them
// (the place to stand to take them up), if one is within reach.
BoxCollider* volumeOf(SceneObject& o) {
  // The object's own trigger is tried first, then its parent's, and only then a search of the
  // whole scene.
  if (auto* box = o.getComponent<BoxCollider>(); box && box->isTrigger) return box;
  if (SceneObject* p = o.parent())
    if (auto* box = p->getComponent<BoxCollider>(); box && box->isTrigger) return box;
  BoxCollider* nearest = nullptr;
  float best = 3.0f;
  const glm::vec3 at = o.transform().position();
  for (Component* c : o.scene().componentsInOrder()) {
    auto* box = dynamic_cast<BoxCollider*>(c);
    if (!box || !box->isTrigger || !box->isActiveAndEnabled()) continue;
    // The gap between the point and the box on each axis, zero where they overlap: 5 m from the
    // centre of a box with a half size of 3 leaves 2. Only boxes under 3 m away count, and the
    // nearest wins.
    const glm::vec3 d = glm::max(glm::abs(box->worldCentre() - at) - box->worldSize() * 0.5f, glm::vec3(0.0f));
    if (glm::length(d) < best) best = glm::length(d), nearest = box;
  }
  return nearest;
}

}  // namespace

double Pilot::now() const { return runtime_.time().time(); }

bool Pilot::inside(const SceneObject& hero, const Goal& goal) const {
  const glm::vec3 p = const_cast<SceneObject&>(hero).transform().position();
  // The hero's position is at the feet; adding 0.9 compares the middle of the body with the goal's
  // centre.
  const glm::vec3 d = glm::abs(p + glm::vec3(0.0f, 0.9f, 0.0f) - goal.centre);
  // The hero's capsule (about 0.4 m round, 1.8 m tall) touching the box.
  return d.x <= goal.half.x + 0.3f && d.z <= goal.half.z + 0.3f && d.y <= goal.half.y + 0.9f;
}

// Sets current_ to the goal it hands out, so the next call can tell whether that goal's marker has
// gone.
bool Pilot::findGoal(Goal& goal) {
  // The goals the screen marks, the first to face first; one the hero has stood in and that
  // stays marked is done with.
  GoalMarker::collectShown(runtime_.scene(), markers_);
  // The goal headed for is no longer marked: that stage is done (a person taken up).
  if (current_) {
    const bool stillShown = std::any_of(markers_.begin(), markers_.end(),
                                        [&](const GoalMarker* m) { return &m->object() == current_.get(); });
    // A goal ended by standing in it was counted by travel, which also clears current_, so it is
    // not counted a second time here.
    if (!stillShown) ++goalsReached_, current_ = {};
  }
  for (GoalMarker* marker : markers_) {
    if (marker->isEnemy()) continue;
    SceneObject& o = marker->object();
    Goal g;
    g.object = &o;
    g.name = o.name();
    if (BoxCollider* box = volumeOf(o)) {
      g.centre = box->worldCentre();
      g.half = box->worldSize() * 0.5f;
    } else {
      g.centre = o.transform().position();
      g.half = glm::vec3(1.0f, 1.5f, 1.0f);
      // A marker without a volume gets a box of 2 by 3 by 2 m round it, lowered to be reachable
      // from the street: a marker 4 m up is treated as 1 m up.
      g.centre.y = std::min(g.centre.y, 1.0f);
    }
    if (reached_.count(g.object)) continue;
    goal = g;
    current_ = o.ref();
    return true;
  }
  return false;
}

// Finds the nearest living enemy by ground distance, walls and height not considered, and on the
// way counts the defeated ones to time the fighting.
SceneObject* Pilot::enemyInView(SceneObject& hero, float range) {
  SceneObject* best = nullptr;
  float nearest = range;
  int down = 0;
  const glm::vec3 at = hero.transform().position();
  for (Component* c : runtime_.scene().componentsInOrder()) {
    auto* ai = dynamic_cast<EnemyAI*>(c);
    if (!ai || !ai->object().activeInHierarchy()) continue;
    const Health* health = ai->object().getComponent<Health>();
    // Health is checked before the AI's own enabled state, so a defeated enemy whose AI is
    // switched off still counts as down.
    if (health && health->depleted()) {
      ++down;
      continue;
    }
    if (!ai->isActiveAndEnabled()) continue;
    const float d = glm::length(flat(ai->object().transform().position() - at));
    if (d < nearest) nearest = d, best = &ai->object();
  }
  // Each rise in the count after the first fight began moves the end forward, so fightEnd_ settles
  // on the last defeat noticed.
  if (down > lastDefeated_ && fightStart_ >= 0.0) fightEnd_ = now();
  lastDefeated_ = down;
  return best;
}

// Can be called on every step: it acts only on a change, and a button that cannot be pressed yet
// is tried again next time.
void Pilot::holdAbility(const std::string& button, bool down) {
  if (down && !hands_.holding(button) && hands_.canPress(button)) hands_.hold(button, true);
  if (!down && hands_.holding(button)) hands_.hold(button, false);
}

void Pilot::fight(SceneObject& hero, SceneObject& enemy) {
  // Set once, at the first fight, and kept through later ones.
  if (fightStart_ < 0.0) fightStart_ = now();
  heading_ = "enemy " + enemy.name();
  const glm::vec3 to = enemy.transform().position();
  const float d = glm::length(flat(to - hero.transform().position()));
  // The slow approach of 0.3 also stays below the 0.5 that steerToward counts as moving, so
  // standing in front of an enemy does not set off a sidestep.
  if (d > 1.6f) {
    steerToward(hero, to, 1.0f);
  } else {
    // Close in gently: walking at it keeps the hero facing it for the kicks.
    steerToward(hero, to, 0.3f);
  }
  // Kick and bolt start at 2.4 m, while the hero is still closing in to 1.6 m.
  holdAbility(kKick, d < 2.4f);
  holdAbility(kBolt, d < 2.4f);
  const glm::vec3 facing = hero.transform().forward();
  // The tiny offset avoids normalising a zero vector when both stand on the same spot.
  const glm::vec2 toward = glm::normalize(flat(to - hero.transform().position()) + glm::vec2(1e-6f));
  // A cosine of 0.95 allows about 18 degrees to either side.
  const bool ahead = glm::dot(glm::normalize(flat(facing) + glm::vec2(1e-6f)), toward) > 0.95f;
  holdAbility(kLaser, ahead && d < 10.0f);
}

// Builds the grid afresh round both points, with 40 m to spare for detours. A hero at (0, 0) and a
// target at (100, 20) give X from -40 to 140 and Z from -40 to 60.
void Pilot::plan(SceneObject& hero, glm::vec3 to) {
  const glm::vec2 a = flat(hero.transform().position()), b = flat(to);
  const glm::vec2 margin(40.0f);
  grid_.build(runtime_.scene(), glm::min(a, b) - margin, glm::max(a, b) + margin, &hero);
  way_ = grid_.path(a, b);
  planned_ = to;
  plannedAt_ = now();
  if (way_.empty()) why_ = "no way on foot from " + where(hero.transform().position()) + " to " + where(to);
}

void Pilot::steerToward(SceneObject& hero, glm::vec3 to, float speed) {
  const bool inFlight = flying(hero);
  const glm::vec3 at = hero.transform().position();
  // Plans again when the target has moved over 2 m, when the plan is older than 1.5 s, or when
  // there is none. That follows walking enemies and solids that have changed without a search on
  // every step.
  if (glm::length(flat(to - planned_)) > 2.0f || now() - plannedAt_ > 1.5 || way_.empty()) plan(hero, to);
  while (way_.size() > 1 && glm::length(way_.front() - flat(at)) < 1.0f) way_.erase(way_.begin());
  // Corners closer than 1 m have just been dropped, except the last, so the hero keeps steering at
  // the end point. Without any way the hero heads straight for the target.
  glm::vec2 direction = way_.empty() ? flat(to - at) : way_.front() - flat(at);
  if (dodgeUntil_ > now()) direction = flat(dodge_);
  // Practically there: the stick is let go, as so short a vector gives no usable direction.
  if (glm::length(direction) < 0.05f) {
    hands_.steer(inFlight ? kFlyStick : kPad, glm::vec2(0.0f));
    return;
  }
  direction = glm::normalize(direction);
  const OrbitCamera* camera = nullptr;
  if (inFlight) {
    if (auto* f = hero.getComponent<FlightMode>()) camera = f->camera.get();
  } else if (auto* g = hero.getComponent<GroundMove>()) {
    camera = g->camera.get();
  }
  const glm::vec3 forward = camera ? camera->groundForward() : glm::vec3(0, 0, 1);
  const glm::vec3 right = camera ? camera->groundRight() : glm::vec3(1, 0, 0);
  // The stick works relative to the camera, so the world direction is split into its camera right
  // and forward parts; a target straight ahead of the camera gives (0, 1).
  const glm::vec2 knob(glm::dot(direction, flat(right)), glm::dot(direction, flat(forward)));
  // Normalised again so that speed alone sets how far the stick is pushed.
  hands_.steer(inFlight ? kFlyStick : kPad, glm::normalize(knob) * speed);
  // On foot, lifts a finger that may still be on the flight stick.
  if (!inFlight) hands_.steer(kFlyStick, glm::vec2(0.0f));
  watchProgress(hero, speed > 0.5f);
}

// Compares positions at least 1.5 s apart. A call with moving false restarts that window, so time
// spent waiting is not taken for being stuck.
void Pilot::watchProgress(SceneObject& hero, bool moving) {
  const glm::vec3 at = hero.transform().position();
  if (!moving) {
    checkFrom_ = at, checkAt_ = now();
    return;
  }
  if (now() - checkAt_ < 1.5) return;
  const float moved = glm::length(flat(at - checkFrom_));
  // Under 0.75 m in 1.5 s is slower than half a metre a second.
  if (moved < 0.75f && checkFrom_.x < 1e8f) {
    why_ = "not moving for " + std::to_string(static_cast<int>(now() - checkAt_ + 0.5)) + " s at " + where(at) +
           ", on the way to " + where(planned_);
    // Step aside for a moment, then find the way again.
    const float turn = (dodges_ % 2 == 0 ? 1.0f : -1.0f);
    const glm::vec2 ahead = way_.empty() ? flat(planned_ - at) : way_.front() - flat(at);
    // A right angle to the way ahead, changing sides with each dodge: heading (1, 0), the first
    // step goes to (0, 1) and the next to (0, -1).
    const glm::vec2 side = glm::length(ahead) > 0.01f ? glm::normalize(glm::vec2(-ahead.y, ahead.x)) * turn : glm::vec2(turn, 0);
    dodge_ = glm::vec3(side.x, 0.0f, side.y);
    dodgeUntil_ = now() + 0.8;
    ++dodges_;
    // Makes the plan look long out of date, so the next steerToward searches again.
    plannedAt_ = -1e9;
  }
  checkFrom_ = at, checkAt_ = now();
}

void Pilot::travel(SceneObject& hero, const Goal& goal) {
  heading_ = "goal " + goal.name;
  if (inside(hero, goal)) {
    // Remembered by object, so findGoal passes over a goal whose marker stays on after the hero
    // has stood in it.
    reached_.insert(goal.object);
    ++goalsReached_;
    current_ = {};
    return;
  }
  const glm::vec3 at = hero.transform().position();
  const float distance = glm::length(flat(goal.centre - at));
  const bool inFlight = flying(hero);
  // Long stretches by air where the HUD offers flight. The flight stick flies one way only,
  // ahead and to the right of the camera (back and left when pulled): take off when that way
  // points at the goal over nothing solid, come down where it passes closest.
  const glm::vec2 toGoal = flat(goal.centre - at);
  const FlightMode* flight = hero.getComponent<FlightMode>();
  const OrbitCamera* flightCamera = flight ? flight->camera.get() : nullptr;
  glm::vec2 course(0.0f);
  if (flightCamera) course = glm::normalize(flat(flightCamera->groundForward() + flightCamera->groundRight()));
  // How many metres of the way to the goal lie along the flight line; negative when the goal is
  // behind, to be flown with the stick pulled back.
  const float along = glm::dot(toGoal, course);
  const float cosine = distance > 0.01f ? along / distance : 0.0f;
  // A cosine beyond 0.93 means the goal is within about 21 degrees of the flight line, ahead or
  // behind.
  if (!inFlight && distance > 25.0f && std::abs(cosine) > 0.93f && hands_.canPress(kFlyButton)) {
    // Reuses grid_ for the straight line only. way_ holds points, not cells, so a way planned
    // earlier stays readable.
    grid_.build(runtime_.scene(), glm::min(flat(at), flat(goal.centre)) - glm::vec2(5.0f),
                glm::max(flat(at), flat(goal.centre)) + glm::vec2(5.0f), &hero);
    if (grid_.clearLine(flat(at), flat(goal.centre))) {
      hands_.steer(kPad, glm::vec2(0.0f));
      hands_.tap(kFlyButton);
      ++flights_;
      // The direction is fixed at take-off; the stick and the landing test both use it until the
      // hero is down.
      flightSign_ = cosine > 0.0f ? 1.0f : -1.0f;
      return;
    }
  }
  if (inFlight) {
    // Lands when near the goal or when less than 1 m remains along the flight line. Flying
    // backwards with along at -40, 40 m remain; at -0.5, only 0.5 m, and it comes down. Until Land
    // can be pressed, the flight goes on.
    if ((distance < 3.0f || along * flightSign_ < 1.0f) && hands_.canPress(kLand)) {
      hands_.steer(kFlyStick, glm::vec2(0.0f));
      hands_.tap(kLand);
    } else {
      hands_.steer(kFlyStick, glm::vec2(0.0f, flightSign_));
      watchProgress(hero, true);
    }
    return;
  }
  const float bottom = goal.centre.y - goal.half.y;
  // The goal's lower edge is above a standing hero's head. A centre at 6 with a half height of 2
  // puts it at 4, so the note says 4.0 m for a hero at 0. The hero still walks there.
  if (!inFlight && bottom > at.y + 1.9f)
    why_ = goal.name + " is " + metres(bottom - at.y) + " above the hero at " + where(goal.centre) +
           ", out of reach on foot";
  steerToward(hero, goal.centre, 1.0f);
}

void Pilot::act() {
  SceneObject* hero = runtime_.scene().findWithTag("Player");
  if (!hero) {
    hands_.letGoAll();
    return;
  }
  // Kept so that stuck can name a place even after the hero has gone from the scene.
  lastSeen_ = hero->transform().position();
  if (const auto* hc = hero->getComponent<HeroController>(); hc && hc->dead()) {
    hands_.letGoAll();
    return;
  }
  // Enemies within 30 m come before any goal.
  if (SceneObject* enemy = enemyInView(*hero, 30.0f)) {
    fight(*hero, *enemy);
    return;
  }
  // Leaving a fight must lift its buttons, or they would stay held during the walk.
  holdAbility(kKick, false);
  holdAbility(kBolt, false);
  holdAbility(kLaser, false);
  Goal goal;
  if (findGoal(goal)) {
    travel(*hero, goal);
    return;
  }
  // Nothing marked: the enemies left anywhere, or wait for the next stage to open.
  if (SceneObject* enemy = enemyInView(*hero, 1e6f)) {
    // This range takes in the whole level, so the hero walks to enemies far beyond the first
    // check.
    fight(*hero, *enemy);
    return;
  }
  // Waiting: both sticks are released and the progress window restarts.
  hands_.steer(kPad, glm::vec2(0.0f));
  hands_.steer(kFlyStick, glm::vec2(0.0f));
  watchProgress(*hero, false);
}

void Pilot::stop() { hands_.letGoAll(); }

// The reason is the last one noted and nothing here clears it, so it may be older than the heading
// beside it.
std::string Pilot::stuck() const {
  std::string text = "at " + where(lastSeen_);
  if (!heading_.empty()) text += ", heading for " + heading_;
  if (!why_.empty()) text += ": " + why_;
  return text;
}

}  // namespace sky
