#include "mission/GoalPointers.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ClearOfControls.h"
#include "mission/ArrowController.h"
#include "mission/GoalMarker.h"

namespace sky {

namespace {

const glm::vec4 kReach{1.0f, 0.8f, 0.12f, 1.0f};
const glm::vec4 kBeat{0.95f, 0.22f, 0.16f, 1.0f};
const glm::vec4 kShade{0.02f, 0.03f, 0.08f, 0.7f};

glm::vec2 perp(glm::vec2 v) { return {-v.y, v.x}; }

}  // namespace

SKY_DESCRIBE(GoalPointers, d) {
  SKY_FIELD(d, beamHeight);
  SKY_FIELD(d, edgeMargin);
}

std::string GoalPointers::distanceText(float metres) {
  return std::to_string(static_cast<long>(std::max(0.0f, metres))) + " m";
}

GoalPointers::Placement GoalPointers::place(const View& view, const glm::vec3& world, float margin) {
  const glm::vec2 size = view.size;
  const glm::vec2 lo(margin), hi = size - glm::vec2(margin);
  if (auto p = view.onScreen(world); p && p->x >= lo.x && p->x <= hi.x && p->y >= lo.y && p->y <= hi.y)
    return {*p, {0.0f, -1.0f}, true};
  // Off screen or behind: the direction in the camera's own frame is the one to turn to (a goal
  // straight behind points down, towards "turn round").
  const glm::vec3 c = view.inCamera(world);
  glm::vec2 dir(c.x, c.y);
  if (c.z > 0.0f) {
    if (auto p = view.onScreen(world)) dir = *p - size * 0.5f;
  }
  if (glm::length(dir) < 1e-4f) dir = {0.0f, -1.0f};
  dir = glm::normalize(dir);
  const glm::vec2 centre = size * 0.5f, half = glm::max(centre - glm::vec2(margin), glm::vec2(1.0f));
  const float t = std::min(std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e9f,
                           std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e9f);
  return {centre + dir * t, dir, false};
}

void GoalPointers::paint(ScreenPainter& painter) const {
  const View* view = painter.view();
  if (view == nullptr) return;
  const float s = painter.scale();
  const SceneObject* hero = scene().findWithTag("Player");
  GoalMarker::collectShown(scene(), shown_);
  const float px = 30.0f * s;
  controlRects(painter.layout(), controls_);
  for (const GoalMarker* m : shown_) {
    const glm::vec3 icon = m->iconPosition();
    const glm::vec4 colour = m->isEnemy() ? kBeat : kReach;
    const Placement at = place(*view, icon, edgeMargin * s);
    const float r = (m->isEnemy() ? 13.0f : 18.0f) * s;
    std::string words = m->label;
    if (hero) words += "  " + distanceText(glm::distance(hero->transform().position(), m->transform().position()));
    if (at.onScreen) {
      // A pin: a disc with a point down to the goal.
      painter.triangle(at.at + glm::vec2(-r * 0.8f, r * 0.3f), at.at + glm::vec2(r * 0.8f, r * 0.3f),
                       at.at - glm::vec2(0.0f, r * 1.6f), colour);
      painter.circle(at.at + glm::vec2(0.0f, r * 0.6f), r, colour);
      painter.circle(at.at + glm::vec2(0.0f, r * 0.6f), r * 0.45f, {1, 1, 1, 1});
      if (m->isEnemy()) continue;  // an enemy's bar says the rest
      const float w = painter.textWidth(words, px) + px;
      const UiRect box{at.at + glm::vec2(-w * 0.5f, r * 1.8f), at.at + glm::vec2(w * 0.5f, r * 1.8f + px * 1.3f)};
      painter.rect(box, kShade, px * 0.4f);
      painter.text(words, px, box, TextAlign::Center, {1, 1, 1, 1});
      continue;
    }
    // At the edge: an arrowhead pointing out towards the goal, its label inside; slid along
    // the edge off any button or joystick it would hide (it still points the goal's way).
    const glm::vec2 d = at.towards, n = perp(d);
    const bool labelled = !m->isEnemy();  // a crowd's labels would cover each other: its pointers say enough
    const float w = labelled ? painter.textWidth(words, px) + px : 0.0f;
    const glm::vec2 label = -d * (r * 1.5f + w * 0.5f * std::abs(d.x) + px * std::abs(d.y));
    UiRect footprint{glm::vec2(-r * 1.6f), glm::vec2(r * 1.6f)};
    if (labelled)
      footprint = {glm::min(footprint.min, label - glm::vec2(w * 0.5f, px * 0.65f)),
                   glm::max(footprint.max, label + glm::vec2(w * 0.5f, px * 0.65f))};
    const glm::vec2 p = slideClear(at.at, view->size, edgeMargin * s, footprint, controls_, 8.0f * s);
    painter.triangle(p + d * (r * 1.6f), p + n * r, p - n * r, colour);
    painter.circle(p - d * (r * 0.3f), r * 0.8f, colour);
    if (!labelled) continue;
    const glm::vec2 c = p + label;
    const UiRect box{c - glm::vec2(w * 0.5f, px * 0.65f), c + glm::vec2(w * 0.5f, px * 0.65f)};
    painter.rect(box, kShade, px * 0.4f);
    painter.text(words, px, box, TextAlign::Center, colour);
  }

  // The guidance arrow's distance, beside the arrow.
  if (const ArrowController* arrow = ArrowController::instance.get().get();
      arrow && arrow->isActiveAndEnabled() && hero && arrow->GetActiveCheckPoint()) {
    if (auto p = view->onScreen(arrow->transform().position())) {
      const std::string words = distanceText(arrow->_distance);
      const float big = 36.0f * s;
      const float w = painter.textWidth(words, big) + big * 0.6f;
      const UiRect box{*p + glm::vec2(big * 1.6f, -big * 0.7f), *p + glm::vec2(big * 1.6f + w, big * 0.7f)};
      painter.rect(box, kShade, big * 0.4f);
      painter.text(words, big, box, TextAlign::Center, kReach);
    }
  }
}

void GoalPointers::addToScene(double time, const View& view, DrawList& out) const {
  GoalMarker::collectShown(scene(), shown_);
  const float pulse = 0.75f + 0.25f * static_cast<float>(std::sin(time * 3.0));
  for (const GoalMarker* m : shown_) {
    if (m->isEnemy()) continue;
    const glm::vec3 base = m->transform().position();
    // Wider far away, so it still reads as a beam across the city.
    const float width = std::max(1.2f, glm::distance(view.eye, base) * 0.012f);
    out.beams.push_back({base, base + glm::vec3(0.0f, beamHeight, 0.0f), width,
                         {kReach.r * 0.9f * pulse, kReach.g * 0.9f * pulse, kReach.b * 0.9f * pulse, 0.5f}});
  }
}

}  // namespace sky
