/*
 * Lays out a body's joints at rest and turns a pose into one skinning matrix per bone. restJoints
 * gives the joints in model space, poseBones chains each bone to its parent through parentOf, and
 * posedPoint carries a rest point through the finished matrices. Nothing is kept between calls, so
 * the caller must pass poseBones the joints of the same body its mesh and points were laid out
 * for.
 */
#include "engine/anim/Skeleton.h"

#include <glm/gtc/matrix_transform.hpp>

namespace sky {

Bone parentOf(Bone b) {
  // Entry b is the parent of bone b, so a new bone needs its entry at the same place as in the
  // enum.
  static constexpr std::array<Bone, kBones> kParents{
      Bone::Count,     Bone::Pelvis,    Bone::Spine,  Bone::Chest,   Bone::Neck,   // trunk
      Bone::Chest,     Bone::ClavicleL, Bone::UpperArmL, Bone::ForearmL,           // left arm
      Bone::Chest,     Bone::ClavicleR, Bone::UpperArmR, Bone::ForearmR,           // right arm
      Bone::Pelvis,    Bone::ThighL,    Bone::ShinL,                               // left leg
      Bone::Pelvis,    Bone::ThighR,    Bone::ShinR,                               // right leg
      Bone::Chest,     Bone::CapeTop,                                              // cape
  };
  return kParents[index(b)];
}

Joints restJoints(const Proportions& body) {
  // Heights above the soles.
  const auto at = [](float x, float h, float z = 0.0f) { return glm::vec3(x, h + kSoleY, z); };
  Joints j{};
  j[index(Bone::Pelvis)] = at(0, 0.95f);
  j[index(Bone::Spine)] = at(0, 1.08f);
  j[index(Bone::Chest)] = at(0, 1.25f);
  j[index(Bone::Neck)] = at(0, 1.47f);
  j[index(Bone::Head)] = at(0, 1.56f);
  // Side -1 is the left, at negative x: with shoulders 0.20 the left upper arm starts at x = -0.20
  // and the hand at -0.23.
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0.0f;
    const float s = body.shoulders;
    j[index(left ? Bone::ClavicleL : Bone::ClavicleR)] = at(side * 0.03f, 1.43f);
    j[index(left ? Bone::UpperArmL : Bone::UpperArmR)] = at(side * s, 1.42f);
    j[index(left ? Bone::ForearmL : Bone::ForearmR)] = at(side * (s + 0.02f), 1.13f);
    j[index(left ? Bone::HandL : Bone::HandR)] = at(side * (s + 0.03f), 0.87f);
    j[index(left ? Bone::ThighL : Bone::ThighR)] = at(side * body.hips, 0.92f);
    j[index(left ? Bone::ShinL : Bone::ShinR)] = at(side * body.hips, 0.50f);
    j[index(left ? Bone::FootL : Bone::FootR)] = at(side * body.hips, 0.085f);
  }
  j[index(Bone::CapeTop)] = at(0, 1.44f, -body.depth - 0.02f);
  j[index(Bone::CapeLow)] = at(0, 1.0f, -body.depth - 0.06f);
  return j;
}

Pose::Pose() { rotation.fill(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }

void poseBones(const Joints& rest, const Pose& pose, BoneMatrices& out) {
  // Bones come after their parents in the enum, so one pass finds every joint's frame.
  BoneMatrices frame;
  for (std::size_t b = 0; b < kBones; ++b) {
    const Bone parent = parentOf(static_cast<Bone>(b));
    // A child is placed by its rest offset from the parent, inside the parent's turned frame, so
    // it swings along with it.
    const glm::mat4 base = parent == Bone::Count
                               ? glm::translate(glm::mat4(1.0f), rest[b] + pose.offset)
                               : glm::translate(frame[index(parent)], rest[b] - rest[index(parent)]);
    frame[b] = base * glm::mat4_cast(pose.rotation[b]);
    // Taking the rest joint off first makes the bone turn about its own joint; a pose without
    // rotation or offset gives identity matrices.
    out[b] = glm::translate(frame[b], -rest[b]);
  }
}

glm::vec3 posedPoint(const BoneMatrices& bones, Bone bone, const glm::vec3& restPoint) {
  return glm::vec3(bones[index(bone)] * glm::vec4(restPoint, 1.0f));
}

}  // namespace sky
