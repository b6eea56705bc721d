#pragma once
// Skeletal animation clips: poses at even steps over a duration, looped or played once, made in
// code at start-up (the gaits are solved so the planted foot stays on the ground). A clip moves
// the whole body or only the upper body (arms, chest, head), which then plays over the legs of
// the clip under it (carrying while walking).
//
// The clips: idle, walk, run, fly, hover, kick, electric, laser, carry, carried, hit, fall, lie,
// cheer, windUp, punch.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Skeleton.h"

namespace sky {

enum class ClipRegion { Body, Upper };

struct Clip {
  std::string name;
  float seconds = 1.0f;
  bool loops = true;
  ClipRegion region = ClipRegion::Body;
  std::vector<Pose> keys;  // evenly spaced; a looping clip's last key runs back into the first

  // The pose at `t` seconds into the clip (wrapped when it loops, held at the end when not).
  Pose sample(double t) const;
  bool finished(double t) const { return !loops && t >= seconds; }
};

// The clip of that name, or null.
const Clip* clipNamed(std::string_view name);
const std::vector<Clip>& allClips();

// Whether the bone is one an upper-body clip moves.
bool isUpperBone(Bone b);

// `into` becomes its own rotations and offset blended towards `with` by `weight` (0..1), bone by
// bone for the bones `mask` admits (all when null).
void blendPose(Pose& into, const Pose& with, float weight, bool (*mask)(Bone) = nullptr);

}  // namespace sky
