#include "engine/render/Figure.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/render/DrawList.h"

namespace sky {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr double kActionSeconds = 0.6;
const glm::vec4 kSkin{0.93f, 0.76f, 0.62f, 1.0f};
const glm::vec4 kHair{0.22f, 0.13f, 0.08f, 1.0f};

float rad(float degrees) { return degrees * kPi / 180.0f; }

glm::vec4 shade(const glm::vec4& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

void part(DrawList& out, Primitive p, const glm::mat4& m, const glm::vec4& colour) {
  out.opaque[static_cast<std::size_t>(p)].push_back({m, colour, {}});
}

// A limb hanging from a joint, swung about the body's X axis (positive swings forward).
void limb(DrawList& out, const glm::mat4& body, glm::vec3 joint, float swingDegrees, float length, float width,
          const glm::vec4& colour) {
  glm::mat4 m = glm::translate(body, joint);
  m = glm::rotate(m, rad(-swingDegrees), {1, 0, 0});
  m = glm::translate(m, {0, -length * 0.5f, 0});
  // The capsule is 2 high and 1 across.
  m = glm::scale(m, {width, length * 0.5f, width});
  part(out, Primitive::Capsule, m, colour);
}

}  // namespace

FigureMove figureMove(const Animator* a) {
  if (a == nullptr) return FigureMove::Idle;
  if (a->getBool("fly") || a->getBool("isFlying")) return FigureMove::Fly;
  if (a->getBool("IdleFly")) return FigureMove::Hover;
  if (a->getBool("run")) return FigureMove::Run;
  if (a->getBool("waik")) return FigureMove::Walk;
  return FigureMove::Idle;
}

void addFigure(const glm::mat4& root, const glm::vec4& costume, Animator* animator, double time, DrawList& out) {
  const FigureMove move = figureMove(animator);
  std::string action;
  float actionPhase = 0.0f;  // 0..1 through the one-off move
  if (animator != nullptr) {
    for (const char* trigger : {"kick", "Elc", "hit", "punch"}) {
      if (animator->consumeTrigger(trigger)) animator->action() = {trigger, time};
    }
    Animator::Action& a = animator->action();
    if (a.start >= 0.0 && time - a.start < kActionSeconds) {
      action = a.name;
      actionPhase = static_cast<float>((time - a.start) / kActionSeconds);
    } else {
      a.start = -1.0;
    }
  }

  const float t = static_cast<float>(time);
  float swing = 0.0f, lean = 0.0f, lift = 0.0f;
  float armL = 0.0f, armR = 0.0f, legL = 0.0f, legR = 0.0f;
  switch (move) {
    case FigureMove::Idle:
      armL = armR = 4.0f * std::sin(t * 2.0f);
      break;
    case FigureMove::Walk:
      swing = 28.0f * std::sin(t * 2.0f * kPi * 1.8f);
      armL = swing, armR = -swing, legL = -swing, legR = swing;
      lift = 0.03f * std::abs(std::sin(t * 2.0f * kPi * 1.8f));
      break;
    case FigureMove::Run:
      swing = 55.0f * std::sin(t * 2.0f * kPi * 2.6f);
      armL = swing, armR = -swing, legL = -swing, legR = swing;
      lean = 14.0f;
      lift = 0.08f * std::abs(std::sin(t * 2.0f * kPi * 2.6f));
      break;
    case FigureMove::Fly:
      lean = 78.0f;
      armL = armR = 170.0f;
      legL = legR = -4.0f;
      lift = 0.9f;  // level the body about the hips, not the feet
      break;
    case FigureMove::Hover:
      lift = 0.25f + 0.08f * std::sin(t * 2.5f);
      armL = armR = 12.0f;
      legL = 8.0f + 6.0f * std::sin(t * 2.5f);
      legR = -4.0f + 6.0f * std::sin(t * 2.5f + 1.0f);
      break;
  }
  // Winding up a blow, held: leaning back with the striking arm drawn far back and up.
  if (animator != nullptr && animator->getBool("windUp")) {
    lean -= 14.0f;
    armR = -150.0f;
    armL = 35.0f;
  }
  const float pulse = std::sin(actionPhase * kPi);  // out and back
  if (action == "punch") {
    armR = 95.0f * pulse;
    lean += 12.0f * pulse;
  } else if (action == "kick") {
    legR = 85.0f * pulse;
    armL = -20.0f * pulse, armR = 20.0f * pulse;
  } else if (action == "Elc") {
    armL = armR = 90.0f * std::min(1.0f, pulse * 2.0f);
  } else if (action == "hit") {
    lean -= 25.0f * pulse;
  }

  // The figure fills the box a capsule would (centred, 2 high), with its feet at the bottom;
  // the body turns about the hips.
  const glm::vec3 hips(0.0f, 0.9f, 0.0f);
  glm::mat4 body = glm::translate(root, glm::vec3(0, lift - 0.95f, 0) + hips);
  body = glm::rotate(body, rad(lean), {1, 0, 0});
  body = glm::translate(body, -hips);

  part(out, Primitive::Cube, glm::scale(glm::translate(body, {0, 1.17f, 0}), {0.42f, 0.56f, 0.24f}), costume);
  part(out, Primitive::Cube, glm::scale(glm::translate(body, {0, 0.86f, 0}), {0.38f, 0.16f, 0.22f}),
       shade(costume, 0.55f));
  part(out, Primitive::Sphere, glm::scale(glm::translate(body, {0, 1.6f, 0}), glm::vec3(0.25f)), kSkin);
  part(out, Primitive::Sphere, glm::scale(glm::translate(body, {0, 1.64f, -0.025f}), {0.27f, 0.24f, 0.26f}), kHair);
  limb(out, body, {-0.27f, 1.40f, 0}, armL, 0.62f, 0.13f, costume);
  limb(out, body, {0.27f, 1.40f, 0}, armR, 0.62f, 0.13f, costume);
  limb(out, body, {-0.11f, 0.86f, 0}, legL, 0.84f, 0.16f, shade(costume, 0.55f));
  limb(out, body, {0.11f, 0.86f, 0}, legR, 0.84f, 0.16f, shade(costume, 0.55f));
}

}  // namespace sky
