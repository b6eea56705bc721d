/*
 * Carries out input events by hit-testing a cached UI layout or matching key names, then calling
 * the controls found. handle() dispatches each event; fingerDown records in fingers_ what a finger
 * holds, and fingerMove and fingerUp act only through that record. Keys and pad buttons go through
 * key(), which works bound buttons, refreshes the steering and otherwise moves the menu focus.
 * Controls remembered between events are held as Refs, while layout_ points straight at scene
 * objects, so layout() has to run before it is read.
 */
#include "engine/input/InputRouter.h"

#include <algorithm>
#include <cctype>

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/KeyBinding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TurnPad.h"

namespace sky {

namespace {

// Ignores case. The casts are needed because tolower is undefined for negative char values.
bool sameKey(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A set radius grows with the element's scale. Without one the rim is half the rect's shorter
// side, so 200 by 120 gives 60.
float joystickRim(const Joystick& j, const UiRect& rect, float scale) {
  return j.radius > 0.0f ? j.radius * scale : std::min(rect.size().x, rect.size().y) * 0.5f;
}

// The point's share of the width picks the value: with a rect from x 100 to 300, x 150 gives 0.25,
// which is 2.5 on a range of 0 to 10. Points past the ends clamp, and the width floor of 1 avoids
// dividing by zero.
void setSlider(Slider& s, const UiRect& rect, glm::vec2 point) {
  const float f = std::clamp((point.x - rect.min.x) / std::max(rect.size().x, 1.0f), 0.0f, 1.0f);
  s.setValue(s.minValue + f * (s.maxValue - s.minValue));
}

}  // namespace

void InputRouter::post(const InputEvent& event) {
  // The event is captured by copy, so the caller's may go away, but the router must live until the
  // queued call has run.
  runtime_.post([this, event] { handle(event); });
}

void InputRouter::layout() {
  // Once a frame (and for each screen size), and again after a binding ran: a press, release,
  // click or slider value may show, hide or move parts of the UI. Moving fingers reuse it.
  const Screen& screen = runtime_.screen();
  const LaidOut now{runtime_.frameCount(), runtime_.insideCall(), runtime_.scenesPlayed(), screen.width, screen.height};
  // uiMayHaveChanged() resets the stamp to a width of -1, which matches no real screen, so the
  // next call lays out again.
  if (laidOut_ == now) return;
  layoutUi(runtime_.scene(), {static_cast<float>(screen.width), static_cast<float>(screen.height)}, layout_);
  laidOut_ = now;
}

glm::vec2 InputRouter::screenPointOf(glm::vec2 reference) {
  layout();
  const Screen& screen = runtime_.screen();
  glm::vec2 ref(1920.0f, 1080.0f);
  for (auto it = layout_.rbegin(); it != layout_.rend(); ++it)
    if (auto* c = it->object->getComponent<Canvas>()) {
      ref = c->referenceResolution;
      break;
    }
  const glm::vec2 size(static_cast<float>(screen.width), static_cast<float>(screen.height));
  // With a 1920 by 1080 reference and a 1280 by 720 screen, (960, 270) scales to (640, 180), and
  // the flip then makes it (640, 540) from the top.
  const glm::vec2 p = reference / ref * size;
  return {p.x, size.y - p.y};
}

// Searches from the back of layout_, where the topmost elements are. kind and target are written
// only when an element is returned, and that pointer is good only until the next layout.
const UiElement* InputRouter::hit(glm::vec2 point, Held& kind, Component*& target) {
  for (auto it = layout_.rbegin(); it != layout_.rend(); ++it) {
    if (!it->rect.contains(point)) continue;
    SceneObject& o = *it->object;
    if (auto* j = o.getComponent<Joystick>(); j && j->isActiveAndEnabled()) {
      kind = Held::Joystick, target = j;
      return &*it;
    }
    // On an object carrying both, the slider gives way to the button, even to a disabled one.
    if (auto* s = o.getComponent<Slider>(); s && s->isActiveAndEnabled() && o.getComponent<Button>() == nullptr) {
      kind = Held::Slider, target = s;
      return &*it;
    }
    if (auto* b = o.getComponent<Button>(); b && b->isActiveAndEnabled()) {
      if (!b->acceptsInput()) return nullptr;  // a greyed-out button still covers what is below
      kind = Held::Button, target = b;
      return &*it;
    }
    if (auto* pad = o.getComponent<TurnPad>(); pad && pad->isActiveAndEnabled()) {
      kind = Held::Turn, target = pad;
      return &*it;
    }
    // A disabled or fully transparent image lets the finger through to what lies below it.
    if (auto* image = o.getComponent<Image>(); image && image->isActiveAndEnabled() && image->colour.a > 0.0f)
      return nullptr;
  }
  return nullptr;
}

std::vector<UiElement> InputRouter::pressableButtons() {
  layout();
  const Screen& screen = runtime_.screen();
  const UiRect whole{{0.0f, 0.0f}, {static_cast<float>(screen.width), static_cast<float>(screen.height)}};
  std::vector<UiElement> out;
  for (const UiElement& e : layout_) {
    const glm::vec2 centre = e.rect.centre();
    Held kind{};
    Component* target = nullptr;
    // hit() returns a pointer into layout_, so comparing addresses tells whether this very
    // element, and not one above it, takes the tap.
    if (!whole.contains(centre) || hit(centre, kind, target) != &e || kind != Held::Button) continue;
    out.push_back(e);
  }
  return out;
}

Button* InputRouter::buttonAt(glm::vec2 screenPoint) {
  layout();
  // The layout counts y from the bottom: on a screen 720 high, 100 from the top becomes 620.
  const glm::vec2 point(screenPoint.x, static_cast<float>(runtime_.screen().height) - screenPoint.y);
  Held kind{};
  Component* target = nullptr;
  if (!hit(point, kind, target) || kind != Held::Button) return nullptr;
  return static_cast<Button*>(target);
}

void InputRouter::fingerDown(std::int64_t id, glm::vec2 point) {
  // This comes before layout(), because lifting may run bindings that change the UI the new press
  // has to be tested against.
  if (fingers_.count(id)) fingerUp(id, point);  // a down we never saw lift
  layout();
  Held kind{};
  Component* target = nullptr;
  const UiElement* e = hit(point, kind, target);
  if (id == InputEvent::kMouseTurnFinger) {
    // The right button turns wherever it is, whatever lies under it.
    e = nullptr;
    for (auto it = layout_.rbegin(); it != layout_.rend() && !e; ++it)
      if (auto* pad = it->object->getComponent<TurnPad>(); pad && pad->isActiveAndEnabled())
        e = &*it, kind = Held::Turn, target = pad;
  }
  if (!e) return;
  switch (kind) {
    case Held::Button: {
      auto* b = static_cast<Button*>(target);
      b->setHeld(true);
      // Recorded before press(), whose bindings may change the UI, so the finger already has its
      // entry when they run.
      fingers_[id] = {kind, b->ref(), e->rect};
      b->press();
      uiMayHaveChanged();
      break;
    }
    case Held::Joystick: {
      auto* j = static_cast<Joystick*>(target);
      if (j->held()) return;  // held by another finger: it stays with that one
      j->hold();
      fingers_[id] = {kind, j->ref(), e->rect};
      // The down counts as a first move, so the knob goes to the finger at once. The entry above
      // must exist by now, since fingerMove looks it up.
      fingerMove(id, point);
      break;
    }
    case Held::Slider:
      fingers_[id] = {kind, target->ref(), e->rect};
      setSlider(*static_cast<Slider*>(target), e->rect, point);
      uiMayHaveChanged();
      break;
    case Held::Turn:
      // The starting point is kept so that the first move is measured from here and not from the
      // corner of the screen.
      fingers_[id] = {kind, target->ref(), e->rect, point};
      break;
  }
}

void InputRouter::fingerMove(std::int64_t id, glm::vec2 point) {
  auto it = fingers_.find(id);
  if (it == fingers_.end()) return;
  Component* target = it->second.target.get();
  // A control that is disabled for now ignores the move, but the finger keeps its entry until it
  // lifts.
  if (!target || !target->isActiveAndEnabled()) return;
  if (it->second.kind == Held::Joystick) {
    auto* j = static_cast<Joystick*>(target);
    layout();
    float scale = 1.0f;
    // The rect from the down is only the fallback; if the joystick is still laid out, its current
    // rect and scale are used, so the knob follows a joystick that has moved.
    UiRect rect = it->second.rect;
    for (const UiElement& e : layout_)
      if (e.object == &j->object()) rect = e.rect, scale = e.scale;
    // With a rim of 60 pixels, a finger 30 to the right of the centre gives 0.5.
    j->moveKnob((point - rect.centre()) / joystickRim(*j, rect, scale));
  } else if (it->second.kind == Held::Slider) {
    setSlider(*static_cast<Slider*>(target), it->second.rect, point);
    uiMayHaveChanged();
  } else if (it->second.kind == Held::Turn) {
    // Both axes are divided by the height, so equal distances turn equally whichever way the
    // finger goes: 72 pixels on a screen 720 high is 0.1.
    const glm::vec2 moved = (point - it->second.last) / std::max(static_cast<float>(runtime_.screen().height), 1.0f);
    it->second.last = point;
    static_cast<TurnPad*>(target)->drag(moved.x, moved.y);
  }
}

void InputRouter::fingerUp(std::int64_t id, glm::vec2 point) {
  auto it = fingers_.find(id);
  if (it == fingers_.end()) return;
  const Finger f = it->second;
  // Erased before any binding runs, with the copy above used from here on, so the finger no longer
  // counts as holding anything.
  fingers_.erase(it);
  Component* target = f.target.get();
  if (!target) return;
  if (f.kind == Held::Joystick) {
    static_cast<Joystick*>(target)->letGo();
  } else if (f.kind == Held::Button) {
    auto* b = static_cast<Button*>(target);
    b->setHeld(false);
    // A button disabled while held is marked as let go, but its release and click are not run.
    if (!b->isActiveAndEnabled()) return;
    const Ref<Component> alive = b->ref();
    b->release();
    uiMayHaveChanged();
    // A click needs the finger to lift inside the button, and the button still taking input.
    layout();
    // Stays false when the button is no longer in the layout, so such a button is not clicked.
    bool inside = false;
    for (const UiElement& e : layout_)
      if (e.object == &b->object()) inside = e.rect.contains(point);
    if (alive && inside && b->acceptsInput()) b->click();
    uiMayHaveChanged();
  }
}

// Follows the layout's order. Unlike pressableButtons(), it also counts buttons that are covered
// or off the screen.
std::vector<Button*> InputRouter::focusable() {
  layout();
  std::vector<Button*> out;
  for (const UiElement& e : layout_)
    if (auto* b = e.object->getComponent<Button>(); b && b->acceptsInput()) out.push_back(b);
  return out;
}

void InputRouter::moveFocus(int step) {
  const std::vector<Button*> buttons = focusable();
  if (buttons.empty()) return;
  auto* current = static_cast<Button*>(focus_.get());
  auto at = std::find(buttons.begin(), buttons.end(), current);
  // Has to come before the new focus is set: with a single button, old and new are the same one.
  if (current) current->setFocused(false);
  const auto n = static_cast<long>(buttons.size());
  // Without a usable focus, going forward starts at the first button and going back at the last.
  // Adding n keeps the remainder from being negative: from index 0 of 5, a step of -1 gives 4.
  long index = at == buttons.end() ? (step > 0 ? 0 : n - 1) : ((at - buttons.begin()) + step + n) % n;
  Button* next = buttons[static_cast<std::size_t>(index)];
  next->setFocused(true);
  focus_ = next->ref();
}

void InputRouter::keyAxes() {
  for (Component* c : runtime_.scene().componentsInOrder()) {
    auto* j = dynamic_cast<Joystick*>(c);
    // A finger on the joystick outranks keys and sticks. Fewer than four keys also leaves it out,
    // pad stick included.
    if (!j || !j->isActiveAndEnabled() || j->held() || j->keys.size() < 4) continue;
    glm::vec2 v(0.0f);
    bool any = false;
    for (std::size_t i = 0; i < j->keys.size(); ++i) {
      const bool down = std::any_of(keysDown_.begin(), keysDown_.end(),
                                    [&](const std::string& k) { return sameKey(k, j->keys[i]); });
      if (!down) continue;
      any = true;
      // Keys come in groups of four, left, right, down and up, so index 5 is a second key for
      // right. Opposite keys cancel out.
      switch (i % 4) {
        case 0: v.x -= 1.0f; break;
        case 1: v.x += 1.0f; break;
        case 2: v.y -= 1.0f; break;
        default: v.y += 1.0f; break;
      }
    }
    // The pad's y grows downwards and the knob's upwards, hence the minus signs.
    const float padX = pad_[j->padStick == 1 ? 2 : 0], padY = -pad_[j->padStick == 1 ? 3 : 1];
    // With no input, a knob at rest is left alone. One still off centre goes on to the next line,
    // which brings it back to zero once the last key is let go.
    if (!any && padX == 0.0f && padY == 0.0f && j->knob() == glm::vec2(0.0f)) continue;
    j->moveKnob(glm::clamp(v + glm::vec2(padX, padY), glm::vec2(-1.0f), glm::vec2(1.0f)));
  }
}

void InputRouter::turnKeys() {
  // The stick the active joysticks leave free turns the camera (the right one when both are).
  bool used[2] = {false, false};
  for (Component* c : runtime_.scene().componentsInOrder())
    if (auto* j = dynamic_cast<Joystick*>(c); j && j->isActiveAndEnabled()) used[j->padStick == 1 ? 1 : 0] = true;
  // The result is -1 when both sticks are taken, and then a pad without a padStick of its own gets
  // none.
  const int free = used[1] && !used[0] ? 0 : (used[0] && used[1] ? -1 : 1);
  for (Component* c : runtime_.scene().componentsInOrder()) {
    auto* pad = dynamic_cast<TurnPad*>(c);
    if (!pad || !pad->isActiveAndEnabled()) continue;
    glm::vec2 v(0.0f);
    for (std::size_t i = 0; i < pad->keys.size() && i < 4; ++i) {
      const bool down = std::any_of(keysDown_.begin(), keysDown_.end(),
                                    [&](const std::string& k) { return sameKey(k, pad->keys[i]); });
      // i / 2 picks the axis and i % 2 the sign, so key 1 adds 1 to x and key 2 takes 1 from y.
      if (down) v[i / 2] += i % 2 == 0 ? -1.0f : 1.0f;
    }
    const int stick = pad->padStick == 0 || pad->padStick == 1 ? pad->padStick : free;
    if (stick >= 0) v += glm::vec2(pad_[stick * 2], -pad_[stick * 2 + 1]);
    // Called with zero as well, so the pad learns that a key or stick was let go.
    pad->hold(std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f));
  }
}

void InputRouter::padAxis(int axis, float value) {
  // Other axes would index outside pad_. A stored value stays until the next event for the same
  // axis.
  if (axis < 0 || axis > 3) return;
  pad_[axis] = value;
  keyAxes();
  turnKeys();
}

// Works in three stages: the bound button, then the steering keys, then the menus, which get only
// a down that no button took.
void InputRouter::key(const std::string& name, bool down, bool pad) {
  bool bound = false;
  for (Component* c : runtime_.scene().componentsInOrder()) {
    auto* k = dynamic_cast<KeyBinding*>(c);
    // An empty name is refused because it would match a binding that has no key or pad button set.
    if (!k || !k->isActiveAndEnabled() || !sameKey(pad ? k->padButton : k->key, name) || name.empty()) continue;
    auto* b = k->object().getComponent<Button>();
    // The search goes on past a button that takes no input, so a later binding of the same key can
    // have it; the first usable one ends the loop.
    if (!b || !b->acceptsInput()) continue;
    bound = true;
    // Further downs of a key that is already held count as bound but do not press again.
    if (down && !keyHeld_.count(name)) {
      keyHeld_[name] = b->ref();
      b->setHeld(true);
      b->press();
    }
    break;
  }
  if (!down) {
    // The release goes to the button the down pressed, even if its binding has been disabled
    // since.
    auto it = keyHeld_.find(name);
    if (it != keyHeld_.end()) {
      bound = true;
      Ref<Component> held = it->second;
      keyHeld_.erase(it);
      if (auto* b = static_cast<Button*>(held.get())) {
        b->setHeld(false);
        b->release();
        // The Ref is tested again because the release bindings may have removed the button.
        if (held && b->acceptsInput()) b->click();
      }
    }
  }
  if (!pad) {
    if (down)
      keysDown_.insert(name);
    else
      keysDown_.erase(name);
    // Runs for bound keys too, so one key can both press a button and steer.
    keyAxes();
    turnKeys();
  }
  if (bound || !down) return;

  // Menus: Tab and Enter always; the arrows and the d-pad only where no joystick is on screen
  // (in play they steer).
  bool steering = false;
  for (Component* c : runtime_.scene().componentsInOrder())
    if (dynamic_cast<Joystick*>(c) && c->isActiveAndEnabled()) steering = true;
  const auto any = [&name](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (sameKey(name, n)) return true;
    return false;
  };
  // The pad test in the last branch keeps the keyboard's A from clicking the focused button, since
  // sameKey would take it for the controller's "a".
  if (sameKey(name, "Tab") || (!steering && any({"Down", "Right", "dpdown", "dpright"})))
    moveFocus(1);
  else if (!steering && any({"Up", "Left", "dpup", "dpleft"}))
    moveFocus(-1);
  else if (any({"Return", "Keypad Enter"}) || (pad && sameKey(name, "a")))
    if (auto* b = static_cast<Button*>(focus_.get()); b && b->acceptsInput()) b->press(), b->release(), b->click();
}

void InputRouter::pauseForFocusLoss() {
  for (Component* c : runtime_.scene().componentsInOrder()) {
    auto* k = dynamic_cast<KeyBinding*>(c);
    // The first active binding spelt exactly "Escape" decides; if its button takes no input, no
    // later one is tried.
    if (!k || !k->isActiveAndEnabled() || k->key != "Escape") continue;
    if (auto* b = k->object().getComponent<Button>(); b && b->acceptsInput()) {
      runtime_.log().note("window: focus lost, pausing");
      b->press();
      b->release();
      b->click();
    }
    return;
  }
}

void InputRouter::handle(const InputEvent& e) {
  // Called before the event acts, with the position as it was sent, not yet flipped.
  if (watcher_) watcher_(e);
  const float height = static_cast<float>(runtime_.screen().height);
  const glm::vec2 point(e.position.x, height - e.position.y);  // the UI's origin is bottom left
  switch (e.kind) {
    case InputEvent::Kind::FingerDown: fingerDown(e.finger, point); break;
    case InputEvent::Kind::FingerMove: fingerMove(e.finger, point); break;
    case InputEvent::Kind::FingerUp: fingerUp(e.finger, point); break;
    // Keys may run a button's bindings; they are few, so the UI is laid out afresh after each.
    case InputEvent::Kind::KeyDown: key(e.name, true, false), uiMayHaveChanged(); break;
    case InputEvent::Kind::KeyUp: key(e.name, false, false), uiMayHaveChanged(); break;
    case InputEvent::Kind::PadButtonDown: key(e.name, true, true), uiMayHaveChanged(); break;
    case InputEvent::Kind::PadButtonUp: key(e.name, false, true), uiMayHaveChanged(); break;
    case InputEvent::Kind::PadAxis: padAxis(e.axis, e.value); break;
    case InputEvent::Kind::FocusLost: pauseForFocusLoss(); break;
    case InputEvent::Kind::Resized:
      // Needs no uiMayHaveChanged(), because the layout stamp includes the screen size.
      runtime_.screen().width = static_cast<int>(e.position.x);
      runtime_.screen().height = static_cast<int>(e.position.y);
      break;
    default: break;
  }
}

}  // namespace sky
