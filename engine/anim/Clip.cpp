#include "engine/anim/Clip.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky {

namespace {

constexpr float kTau = 6.28318530718f;

glm::quat about(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); }

// One key in the words a pose is thought of in, degrees throughout. A limb's "forward" swings it
// towards +Z from hanging down; "out" raises it to its own side; a knee bends back, an elbow
// forward. The feet stay level with the pelvis unless told otherwise.
struct Shape {
  float pitch = 0, roll = 0, yaw = 0;  // the whole body about the pelvis (pitch + tips it forward)
  float lean = 0, twist = 0, nod = 0, turn = 0;
  float armL = 0, outL = 9, elbowL = 12, armR = 0, outR = 9, elbowR = 12;
  float twistArmL = 0, twistArmR = 0;
  float legL = 0, kneeL = 0, legR = 0, kneeR = 0, spreadL = 0, spreadR = 0;
  float footL = 0, footR = 0;
  float cape = 6, capeBend = 4;
  glm::vec3 offset{0.0f};
};

Pose toPose(const Shape& s) {
  Pose p;
  auto set = [&p](Bone b, glm::quat q) { p.rotation[index(b)] = q; };
  const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
  set(Bone::Pelvis, about(s.yaw, Y) * about(s.roll, Z) * about(s.pitch, X));
  set(Bone::Spine, about(s.twist * 0.5f, Y) * about(s.lean * 0.5f, X));
  set(Bone::Chest, about(s.twist * 0.5f, Y) * about(s.lean * 0.5f, X));
  set(Bone::Head, about(s.turn, Y) * about(s.nod, X));
  // Hanging limbs point down (-Y): about +X by -d swings them forward, about Z to the side.
  set(Bone::UpperArmL, about(-s.armL, X) * about(-s.outL, Z) * about(s.twistArmL, Y));
  set(Bone::UpperArmR, about(-s.armR, X) * about(s.outR, Z) * about(-s.twistArmR, Y));
  set(Bone::ForearmL, about(-s.elbowL, X));
  set(Bone::ForearmR, about(-s.elbowR, X));
  set(Bone::ThighL, about(-s.legL, X) * about(-s.spreadL, Z));
  set(Bone::ThighR, about(-s.legR, X) * about(s.spreadR, Z));
  set(Bone::ShinL, about(s.kneeL, X));
  set(Bone::ShinR, about(s.kneeR, X));
  set(Bone::FootL, about(s.legL - s.kneeL - s.footL, X));
  set(Bone::FootR, about(s.legR - s.kneeR - s.footR, X));
  set(Bone::CapeTop, about(s.cape, X));
  set(Bone::CapeLow, about(s.capeBend, X));
  p.offset = s.offset;
  return p;
}

Clip make(std::string name, float seconds, bool loops, std::vector<Shape> shapes, ClipRegion region = ClipRegion::Body) {
  Clip c{std::move(name), seconds, loops, region, {}};
  for (const Shape& s : shapes) c.keys.push_back(toPose(s));
  return c;
}

// Thigh and knee angles (degrees, Shape's sense) that put the ankle `forward` metres ahead of the
// hip and `down` metres below it, the knee bending forward; a point out of reach is met as near
// as the straight leg goes.
std::pair<float, float> reach(float forward, float down, float thigh, float shin) {
  const float d = std::clamp(std::sqrt(forward * forward + down * down), 0.1f, thigh + shin - 1e-4f);
  const float line = std::atan2(forward, down);
  const float atHip = std::acos(std::clamp((thigh * thigh + d * d - shin * shin) / (2.0f * thigh * d), -1.0f, 1.0f));
  const float atKnee = std::acos(std::clamp((thigh * thigh + shin * shin - d * d) / (2.0f * thigh * shin), -1.0f, 1.0f));
  return {glm::degrees(line + atHip), glm::degrees(glm::pi<float>() - atKnee)};
}

// A walk or a run, solved from where the feet go: each ankle rests on the ground for `stance` of
// the cycle, sliding back from `step` metres ahead of the hips to as far behind at an even speed
// (the body passing over a planted foot), then swings forward through the air, lifted up to
// `lift`. The hips ride as high as the planted legs reach with their knees bent by `knee`.
Clip gait(std::string name, float seconds, float step, float lift, float stance, float knee, float arms, float elbows,
          float lean, int keys) {
  Clip c{std::move(name), seconds, true, ClipRegion::Body, {}};
  const Joints rest = restJoints(Proportions{});
  const float thigh = rest[index(Bone::ThighL)].y - rest[index(Bone::ShinL)].y;
  const float shin = rest[index(Bone::ShinL)].y - rest[index(Bone::FootL)].y;
  const float hipAbove = rest[index(Bone::ThighL)].y - rest[index(Bone::FootL)].y;
  // Hip to ankle with the knee bent by `knee` degrees.
  const float bent = glm::radians(180.0f - knee);
  const float soft = std::sqrt(thigh * thigh + shin * shin - 2.0f * thigh * shin * std::cos(bent));
  for (int k = 0; k < keys; ++k) {
    const float phase = static_cast<float>(k) / static_cast<float>(keys);
    Shape s;
    s.lean = lean;  // in the back only: a pelvis tipped forward would swing both legs back
    s.cape = 14.0f + lean;
    // Where each ankle goes, ahead of the hips and above the ground.
    const auto target = [&](float ph) -> glm::vec2 {
      ph -= std::floor(ph);
      if (ph < stance) return {step * (1.0f - 2.0f * ph / stance), 0.0f};
      const float u = (ph - stance) / (1.0f - stance);
      return {-step + 2.0f * step * (0.5f - 0.5f * std::cos(u * kTau * 0.5f)), lift * std::sin(u * kTau * 0.5f)};
    };
    const glm::vec2 left = target(phase), right = target(phase + 0.5f);
    // The hips ride as high as the planted legs allow with the knee a little soft.
    float hips = 1.0f;
    for (const glm::vec2& foot : {left, right})
      if (foot.y == 0.0f) hips = std::min(hips, std::sqrt(std::max(0.0f, soft * soft - foot.x * foot.x)));
    s.offset.y = hips - hipAbove;
    const auto leg = [&](glm::vec2 foot, float& swing, float& bend) {
      std::tie(swing, bend) = reach(foot.x, hips - foot.y, thigh, shin);
    };
    leg(left, s.legL, s.kneeL);
    leg(right, s.legR, s.kneeR);
    s.armL = -arms * std::cos(phase * kTau) + lean * 0.5f;
    s.armR = arms * std::cos(phase * kTau) + lean * 0.5f;
    s.elbowL = elbows + 10.0f * std::max(0.0f, std::cos(phase * kTau));
    s.elbowR = elbows + 10.0f * std::max(0.0f, -std::cos(phase * kTau));
    s.twist = 6.0f * std::cos(phase * kTau);
    c.keys.push_back(toPose(s));
  }
  return c;
}

std::vector<Clip> buildClips() {
  std::vector<Clip> clips;
  clips.push_back(gait("walk", 1.1f, 0.3f, 0.1f, 0.6f, 12.0f, 24.0f, 14.0f, 3.0f, 24));
  clips.push_back(gait("run", 0.72f, 0.42f, 0.24f, 0.5f, 25.0f, 50.0f, 75.0f, 14.0f, 24));

  Shape idle;
  Shape breathe = idle;
  breathe.lean = -2, breathe.outL = breathe.outR = 11, breathe.nod = -2, breathe.cape = 9;
  clips.push_back(make("idle", 3.2f, true, {idle, breathe}));

  Shape fly;
  fly.pitch = 84, fly.nod = -55, fly.armR = 175, fly.outR = 4, fly.elbowR = 0, fly.armL = 10, fly.outL = 14,
  fly.elbowL = 20, fly.legL = -4, fly.legR = -10, fly.kneeR = 16, fly.footL = fly.footR = -50, fly.cape = 6,
  fly.capeBend = 2;
  Shape glide = fly;
  glide.roll = 4, glide.legL = -8, glide.kneeL = 8, glide.cape = 14, glide.capeBend = 8;
  clips.push_back(make("fly", 1.6f, true, {fly, glide}));

  Shape hover;
  hover.offset.y = 0.05f, hover.outL = hover.outR = 24, hover.elbowL = hover.elbowR = 25, hover.legL = 10,
  hover.kneeL = 18, hover.legR = -2, hover.kneeR = 6, hover.footL = hover.footR = -30, hover.cape = 12;
  Shape bob = hover;
  bob.offset.y = 0.12f, bob.legL = 14, bob.kneeL = 24, bob.outL = bob.outR = 28, bob.cape = 20, bob.capeBend = 10;
  clips.push_back(make("hover", 2.0f, true, {hover, bob}));

  Shape kickReady;
  kickReady.lean = -4, kickReady.legR = -25, kickReady.kneeR = 70, kickReady.outL = kickReady.outR = 30,
  kickReady.elbowL = kickReady.elbowR = 60, kickReady.armL = 30, kickReady.armR = 30;
  Shape kickOut = kickReady;
  kickOut.lean = -16, kickOut.legR = 95, kickOut.kneeR = 0, kickOut.footR = -40, kickOut.armL = 40,
  kickOut.armR = -30, kickOut.legL = -6, kickOut.kneeL = 12, kickOut.cape = 30;
  clips.push_back(make("kick", 0.6f, false, {Shape{}, kickReady, kickOut, kickOut, kickReady, Shape{}}));

  Shape zap;
  zap.lean = 6, zap.armL = zap.armR = 86, zap.outL = zap.outR = 6, zap.elbowL = zap.elbowR = 4, zap.twistArmL = 90,
  zap.twistArmR = 90;
  Shape zap2 = zap;
  zap2.armL = 82, zap2.armR = 90, zap2.lean = 8;
  clips.push_back(make("electric", 0.3f, true, {zap, zap2}, ClipRegion::Upper));

  Shape laser;
  laser.lean = 4, laser.nod = 4, laser.armL = laser.armR = 40, laser.outL = laser.outR = 50, laser.elbowL = laser.elbowR = 130;
  Shape laser2 = laser;
  laser2.nod = 6, laser2.lean = 6;
  clips.push_back(make("laser", 0.25f, true, {laser, laser2}, ClipRegion::Upper));

  Shape carry;
  carry.lean = -6, carry.armL = carry.armR = 38, carry.outL = carry.outR = 16, carry.elbowL = carry.elbowR = 55,
  carry.nod = 12;
  clips.push_back(make("carry", 1.0f, true, {carry}, ClipRegion::Upper));

  Shape carried;
  carried.legL = carried.legR = 75, carried.kneeL = carried.kneeR = 85, carried.nod = -25, carried.armL = 40,
  carried.elbowL = 90, carried.outL = 20, carried.armR = -10, carried.outR = 20, carried.elbowR = 20, carried.lean = 10;
  Shape carried2 = carried;
  carried2.armR = 10, carried2.kneeL = 95, carried2.kneeR = 78;
  clips.push_back(make("carried", 1.4f, true, {carried, carried2}));

  Shape hit;
  hit.lean = -28, hit.nod = -20, hit.armL = hit.armR = 50, hit.outL = hit.outR = 40, hit.elbowL = hit.elbowR = 40,
  hit.kneeL = hit.kneeR = 18, hit.legL = hit.legR = 8, hit.offset.z = -0.08f, hit.cape = 35;
  clips.push_back(make("hit", 0.6f, false, {Shape{}, hit, hit, Shape{}}));

  Shape fall;
  fall.lean = -10, fall.armL = fall.armR = 30, fall.outL = fall.outR = 120, fall.elbowL = fall.elbowR = 30,
  fall.legL = 30, fall.kneeL = 50, fall.legR = -10, fall.kneeR = 30, fall.nod = -15, fall.cape = 60;
  Shape fall2 = fall;
  fall2.outL = 140, fall2.outR = 100, fall2.legL = -5, fall2.kneeL = 25, fall2.legR = 35, fall2.kneeR = 55;
  clips.push_back(make("fall", 0.8f, true, {fall, fall2}));

  Shape lie;
  lie.nod = -10, lie.turn = 25, lie.outL = lie.outR = 22, lie.elbowL = 30, lie.elbowR = 10, lie.legL = 25,
  lie.kneeL = 45, lie.footL = 20;
  Shape lie2 = lie;
  lie2.turn = 18, lie2.nod = -6, lie2.elbowL = 40;
  clips.push_back(make("lie", 4.0f, true, {lie, lie2}));

  Shape cheer;
  cheer.outL = cheer.outR = 155, cheer.elbowL = cheer.elbowR = 20, cheer.nod = -12;
  Shape cheer2 = cheer;
  cheer2.outL = cheer2.outR = 140, cheer2.elbowL = cheer2.elbowR = 45, cheer2.offset.y = 0.06f, cheer2.kneeL =
      cheer2.kneeR = 10;
  clips.push_back(make("cheer", 0.7f, true, {cheer, cheer2}));

  Shape windUp;
  windUp.lean = -14, windUp.twist = -20, windUp.armR = -150, windUp.outR = 20, windUp.elbowR = 40, windUp.armL = 35,
  windUp.elbowL = 60;
  clips.push_back(make("windUp", 0.5f, true, {windUp}, ClipRegion::Upper));

  Shape punch;
  punch.lean = 12, punch.twist = 25, punch.armR = 92, punch.outR = 4, punch.elbowR = 0, punch.armL = 30,
  punch.elbowL = 90;
  clips.push_back(make("punch", 0.5f, false, {windUp, punch, punch, Shape{}}, ClipRegion::Upper));
  return clips;
}

}  // namespace

Pose Clip::sample(double t) const {
  if (keys.size() == 1) return keys.front();
  // A looping clip's keys span the whole duration (the last runs into the first); a one-off's
  // first and last keys are its start and end.
  const float spans = static_cast<float>(loops ? keys.size() : keys.size() - 1);
  double u = t / seconds;
  u = loops ? u - std::floor(u) : std::clamp(u, 0.0, 1.0);
  const float at = static_cast<float>(u) * spans;
  const std::size_t k = std::min(static_cast<std::size_t>(at), keys.size() - 1);
  const std::size_t next = loops ? (k + 1) % keys.size() : std::min(k + 1, keys.size() - 1);
  float f = at - static_cast<float>(k);
  // Eased between keys of hand-made clips, so two-key loops breathe instead of bouncing.
  if (keys.size() <= 6) f = f * f * (3.0f - 2.0f * f);
  Pose p = keys[k];
  blendPose(p, keys[next], f);
  return p;
}

const std::vector<Clip>& allClips() {
  static const std::vector<Clip> clips = buildClips();
  return clips;
}

const Clip* clipNamed(std::string_view name) {
  for (const Clip& c : allClips())
    if (c.name == name) return &c;
  return nullptr;
}

bool isUpperBone(Bone b) { return b >= Bone::Spine && b <= Bone::HandR; }

void blendPose(Pose& into, const Pose& with, float weight, bool (*mask)(Bone)) {
  if (weight <= 0.0f) return;
  for (std::size_t b = 0; b < kBones; ++b) {
    if (mask != nullptr && !mask(static_cast<Bone>(b))) continue;
    glm::quat q = with.rotation[b];
    if (glm::dot(into.rotation[b], q) < 0.0f) q = -q;  // the short way round
    into.rotation[b] = glm::normalize(into.rotation[b] * (1.0f - weight) + q * weight);
  }
  if (mask == nullptr) into.offset += (with.offset - into.offset) * weight;
}

}  // namespace sky
