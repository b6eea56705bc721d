/*
 * Turns requests such as "tap this path" into the finger and key events a player would cause,
 * posted into the input router. A button is looked up in the scene and probed for a spot where a
 * finger would really hit it, and its bound key stands in when there is none. Held buttons and
 * steered joysticks are remembered by path, so asking again for the same state posts no second
 * press and each press can later be matched by its release. Whatever was pressed stays pressed
 * until it is let go by name or by letGoAll.
 */
#include "game/autoplay/Hands.h"

#include <algorithm>
#include <vector>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputRouter.h"
#include "engine/input/KeyBinding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"

namespace sky {

namespace {

Button* buttonOf(Runtime& rt, const std::string& path) {
  SceneObject* o = rt.scene().findPath(path);
  Button* b = o ? o->getComponent<Button>() : nullptr;
  return b && b->acceptsInput() ? b : nullptr;
}

// Layout has its origin at the bottom left, input events at the top left: on a screen 720 high, a
// layout y of 100 becomes 620.
glm::vec2 screenPoint(Runtime& rt, glm::vec2 ui) { return {ui.x, static_cast<float>(rt.screen().height) - ui.y}; }

}  // namespace

// Lays out the whole scene's UI again on each call, so the place is right for this moment; an
// inactive object is turned away before that work.
bool Hands::placeOf(const std::string& path, Place& place) {
  SceneObject* o = runtime_.scene().findPath(path);
  if (!o || !o->activeInHierarchy()) return false;
  std::vector<UiElement> layout;
  const Screen& s = runtime_.screen();
  layoutUi(runtime_.scene(), {static_cast<float>(s.width), static_cast<float>(s.height)}, layout);
  for (const UiElement& e : layout)
    if (e.object == o) {
      place.rect = e.rect;
      place.scale = e.scale;
      return true;
    }
  return false;
}

bool Hands::onScreen(const std::string& path, UiRect& rect) {
  Place place;
  if (!placeOf(path, place)) return false;
  rect = place.rect;
  return true;
}

bool Hands::pointOn(const std::string& path, Button& button, glm::vec2& point) {
  Place place;
  if (!placeOf(path, place)) return false;
  // The centre first, then round it: a small icon may sit on part of a button.
  static constexpr float kAt[] = {0.5f, 0.25f, 0.75f, 0.1f, 0.9f};
  for (float fy : kAt)
    for (float fx : kAt) {
      const glm::vec2 ui = place.rect.min + place.rect.size() * glm::vec2(fx, fy);
      const glm::vec2 p = screenPoint(runtime_, ui);
      // The router's own hit test decides, so a spot where another button would take the finger is
      // passed over.
      if (input_.buttonAt(p) == &button) {
        point = p;
        return true;
      }
    }
  return false;
}

std::string Hands::keyOf(const std::string& path) {
  SceneObject* o = runtime_.scene().findPath(path);
  auto* k = o ? o->getComponent<KeyBinding>() : nullptr;
  return k && k->isActiveAndEnabled() ? k->key : std::string();
}

// Tries the same two routes as tap, a finger spot and then the key, but posts nothing.
bool Hands::canPress(const std::string& path) {
  Button* b = buttonOf(runtime_, path);
  glm::vec2 p{};
  return b && (pointOn(path, *b, p) || !keyOf(path).empty());
}

void Hands::finger(int kind, std::int64_t id, glm::vec2 point) {
  InputEvent e;
  e.kind = static_cast<InputEvent::Kind>(kind);
  e.finger = id;
  e.position = point;
  input_.post(e);
}

void Hands::key(bool down, const std::string& name) {
  InputEvent e;
  e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  e.name = name;
  input_.post(e);
}

// One finger id per path, from 10 up and kept for good, so a release carries the id of its press
// and two controls never share a finger.
std::int64_t Hands::fingerFor(const std::string& path) {
  auto it = fingers_.find(path);
  if (it == fingers_.end()) it = fingers_.emplace(path, nextFinger_++).first;
  return it->second;
}

bool Hands::tap(const std::string& path) {
  Button* b = buttonOf(runtime_, path);
  if (!b) return false;
  glm::vec2 p{};
  if (pointOn(path, *b, p)) {
    const std::int64_t id = fingerFor(path);
    finger(static_cast<int>(InputEvent::Kind::FingerDown), id, p);
    finger(static_cast<int>(InputEvent::Kind::FingerUp), id, p);
    return true;
  }
  const std::string k = keyOf(path);
  if (k.empty()) return false;
  key(true, k);
  key(false, k);
  return true;
}

// Acts only on a change: pressing what is held, or lifting what is not, does nothing.
void Hands::hold(const std::string& path, bool down) {
  auto it = held_.find(path);
  if (!down) {
    if (it == held_.end()) return;
    if (it->second.key.empty()) {
      Place place;
      // The release must go out even if the control has left the screen, so a point outside it
      // stands in for the missing place.
      const glm::vec2 p = placeOf(path, place) ? screenPoint(runtime_, place.rect.centre()) : glm::vec2(-1.0f);
      finger(static_cast<int>(InputEvent::Kind::FingerUp), it->second.finger, p);
    } else {
      key(false, it->second.key);
    }
    held_.erase(it);
    return;
  }
  if (it != held_.end()) return;
  Button* b = buttonOf(runtime_, path);
  if (!b) return;
  glm::vec2 p{};
  Held h;
  if (pointOn(path, *b, p)) {
    h.finger = fingerFor(path);
    finger(static_cast<int>(InputEvent::Kind::FingerDown), h.finger, p);
  } else if (!(h.key = keyOf(path)).empty()) {
    key(true, h.key);
  } else {
    return;
  }
  // Noted only once a press was posted; a press that failed can be tried again on the next call.
  held_[path] = h;
}

bool Hands::steer(const std::string& path, glm::vec2 knob) {
  const std::int64_t id = fingerFor(path);
  auto at = steering_.find(path);
  SceneObject* o = runtime_.scene().findPath(path);
  auto* j = o ? o->getComponent<Joystick>() : nullptr;
  Place place;
  const bool shown = j && j->isActiveAndEnabled() && placeOf(path, place);
  // A hidden stick and a zero knob both end the drag, at the last point the finger was sent to.
  if (!shown || knob == glm::vec2(0.0f)) {
    if (at != steering_.end()) {
      finger(static_cast<int>(InputEvent::Kind::FingerUp), id, at->second);
      steering_.erase(at);
    }
    return shown;
  }
  // With a radius of 60 and a scale of 1.5 the rim is 90 pixels, and a knob of (0.5, 0) puts the
  // finger 45 pixels right of the centre.
  const float rim = j->radius > 0.0f ? j->radius * place.scale : std::min(place.rect.size().x, place.rect.size().y) * 0.5f;
  const glm::vec2 centre = place.rect.centre();
  const glm::vec2 point = screenPoint(runtime_, centre + glm::clamp(knob, glm::vec2(-1.0f), glm::vec2(1.0f)) * rim);
  if (at == steering_.end()) {
    // The finger goes down at the centre first, so the move that follows is a drag away from it.
    finger(static_cast<int>(InputEvent::Kind::FingerDown), id, screenPoint(runtime_, centre));
    at = steering_.emplace(path, point).first;
  }
  finger(static_cast<int>(InputEvent::Kind::FingerMove), id, point);
  at->second = point;
  return true;
}

void Hands::letGoAll() {
  // The paths are copied first, because hold and steer erase from the maps while letting go.
  std::vector<std::string> held;
  for (const auto& [path, h] : held_) held.push_back(path);
  for (const auto& path : held) hold(path, false);
  std::vector<std::string> sticks;
  for (const auto& [path, p] : steering_) sticks.push_back(path);
  for (const auto& path : sticks) steer(path, glm::vec2(0.0f));
}

}  // namespace sky
