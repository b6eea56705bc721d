#pragma once
// A person drawn from primitives (head, hair, torso, hips, arms, legs), 1.8 high in the box a
// capsule of the same transform fills (centred on the origin of `root`, so a capsule standing
// in for a person becomes a figure in place), facing +Z, posed from the animator's parameters:
//   idle; "waik" walk; "run"; "fly" or "isFlying" flight (body level, arms ahead);
//   "IdleFly" hovering; "windUp" (held: leaning back, the striking arm drawn back); triggers
//   "kick", "Elc" (electric attack, arms thrust forward), "punch" (the blow a wind-up ends in)
//   and "hit" (knocked back), each played once for a moment after drawing takes it.
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace sky {

class Animator;
struct DrawList;

enum class FigureMove { Idle, Walk, Run, Fly, Hover };

// The standing move the parameters ask for (one-off moves play over it).
FigureMove figureMove(const Animator* animator);

void addFigure(const glm::mat4& root, const glm::vec4& costume, Animator* animator, double time, DrawList& out);

}  // namespace sky
