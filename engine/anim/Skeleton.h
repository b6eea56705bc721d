#pragma once
// The one humanoid rig every person shares: 21 bones (pelvis to head, arms, legs and two for a
// cape), their rest joints for a body's proportions, poses (a rotation per bone and an offset of
// the pelvis) and the skinning matrices a pose gives. Model space is a figure's own: +Y up,
// facing +Z, +X to its right, the soles at y = -0.95 so 1.8 m fills the box a capsule of the
// same transform would (centred on the origin).
#include <array>
#include <cstddef>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace sky {

enum class Bone : std::uint8_t {
  Pelvis, Spine, Chest, Neck, Head,
  ClavicleL, UpperArmL, ForearmL, HandL,
  ClavicleR, UpperArmR, ForearmR, HandR,
  ThighL, ShinL, FootL,
  ThighR, ShinR, FootR,
  CapeTop, CapeLow,
  Count
};

inline constexpr std::size_t kBones = static_cast<std::size_t>(Bone::Count);
inline constexpr float kSoleY = -0.95f;

constexpr std::size_t index(Bone b) { return static_cast<std::size_t>(b); }

// Each bone's parent; the pelvis has none (Bone::Count).
Bone parentOf(Bone b);

// How a body is built: widths and girths in metres. Leg and arm lengths are shared by everyone,
// so a clip's planted foot stays planted whoever plays it.
struct Proportions {
  float shoulders = 0.20f;  // from the spine to a shoulder joint
  float hips = 0.10f;       // from the spine to a hip joint
  float chest = 0.17f;      // half the chest's width
  float waist = 0.14f;
  float depth = 0.11f;      // half the chest's depth
  float belly = 0.0f;       // a belly's push forward
  float arm = 0.052f;       // upper arm's radius
  float leg = 0.075f;       // thigh's radius
  float head = 0.115f;      // head's radius
  float neck = 0.05f;
};

using Joints = std::array<glm::vec3, kBones>;  // each bone's joint in model space, at rest

Joints restJoints(const Proportions& body);

struct Pose {
  std::array<glm::quat, kBones> rotation;  // local, about the bone's own joint
  glm::vec3 offset{0.0f};                  // the pelvis moved from its rest place
  Pose();
};

// The pose's bones in model space (each a rotation about its rest joint and a move).
using BoneMatrices = std::array<glm::mat4, kBones>;
void poseBones(const Joints& rest, const Pose& pose, BoneMatrices& out);

// Where a model-space point at rest on `bone` goes under posed matrices.
glm::vec3 posedPoint(const BoneMatrices& bones, Bone bone, const glm::vec3& restPoint);

}  // namespace sky
