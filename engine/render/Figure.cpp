/*
 * Turns a person's look and its animator into one entry of the draw list: a mesh index, bone
 * matrices in the world, a palette and a position. addFigure first gets a pose, from the
 * animator's motion or from a named clip, then bends the two cape bones by the speed, and only
 * then makes the bone matrices, since they are worked out from the finished pose. The colours come
 * from figurePalette, which depends on the look alone, so a person keeps its colours from frame to
 * frame.
 */
#include "engine/render/Figure.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/Clip.h"
#include "engine/render/DrawList.h"

namespace sky {

namespace {

using C = glm::vec4;

// Each salt reads the seed from its own bit, salt * 5, so one seed gives separate choices for
// separate slots. Seed 100 with salt 1 gives 100 >> 5 = 3, the fourth pair of trousers; with salt
// 2 it gives 0, the first skin. Changing a table's length changes who gets what.
template <std::size_t N>
const C& pick(const C (&options)[N], std::uint64_t seed, int salt) {
  return options[(seed >> (salt * 5)) % N];
}

C shade(const C& c, float f) { return {c.r * f, c.g * f, c.b * f, 1.0f}; }

// Per hero suit: cape, boots, gloves/panels/mask (trim), belt/emblem (accent), hair.
struct SuitColours {
  C cape, boots, trim, accent, hair;
};
// Rows go by suit number and must stay in step with the suits in outfitFor; a row left out would
// be filled with zeros.
constexpr SuitColours kSuits[kHeroSuits] = {
    {{0.82f, 0.1f, 0.12f, 1}, {0.78f, 0.1f, 0.12f, 1}, {0.78f, 0.1f, 0.12f, 1}, {1.0f, 0.8f, 0.15f, 1}, {0.12f, 0.08f, 0.05f, 1}},
    {{0.95f, 0.68f, 0.1f, 1}, {0.07f, 0.07f, 0.08f, 1}, {0.08f, 0.08f, 0.09f, 1}, {1.0f, 0.78f, 0.12f, 1}, {0.05f, 0.04f, 0.04f, 1}},
    {{0.07f, 0.28f, 0.12f, 1}, {0.36f, 0.22f, 0.1f, 1}, {0.4f, 0.26f, 0.12f, 1}, {0.75f, 0.92f, 0.3f, 1}, {0.45f, 0.26f, 0.1f, 1}},
    {{0.07f, 0.07f, 0.09f, 1}, {0.05f, 0.05f, 0.06f, 1}, {0.22f, 0.22f, 0.25f, 1}, {1.0f, 0.85f, 0.1f, 1}, {0.05f, 0.05f, 0.05f, 1}},
    {{0.6f, 0.08f, 0.06f, 1}, {0.85f, 0.12f, 0.1f, 1}, {0.85f, 0.12f, 0.1f, 1}, {0.88f, 0.1f, 0.08f, 1}, {0.85f, 0.65f, 0.3f, 1}},
    {{0.93f, 0.93f, 0.96f, 1}, {0.78f, 0.8f, 0.86f, 1}, {0.78f, 0.8f, 0.86f, 1}, {0.8f, 0.82f, 0.9f, 1}, {0.55f, 0.38f, 0.22f, 1}},
};

// The hero takes entry 0 and the boss entry 1 whatever the seed, so reordering these changes them
// too.
constexpr C kSkins[] = {{0.95f, 0.78f, 0.64f, 1}, {0.86f, 0.64f, 0.48f, 1}, {0.66f, 0.46f, 0.32f, 1}, {0.45f, 0.3f, 0.2f, 1}};
constexpr C kHairs[] = {{0.1f, 0.07f, 0.05f, 1}, {0.32f, 0.2f, 0.1f, 1}, {0.85f, 0.68f, 0.36f, 1}, {0.55f, 0.22f, 0.1f, 1},
                        {0.05f, 0.05f, 0.05f, 1}};
constexpr C kTrousers[] = {{0.2f, 0.3f, 0.5f, 1}, {0.55f, 0.48f, 0.34f, 1}, {0.22f, 0.22f, 0.24f, 1}, {0.14f, 0.2f, 0.36f, 1}};
constexpr C kShoes[] = {{0.3f, 0.18f, 0.1f, 1}, {0.08f, 0.08f, 0.08f, 1}, {0.9f, 0.9f, 0.9f, 1}};

constexpr float kTau = 6.28318530718f;

}  // namespace

Palette figurePalette(const FigureLook& look) {
  const C top(glm::vec3(look.colour), 1.0f);
  const std::uint64_t s = look.seed;
  Palette p;
  p[static_cast<std::size_t>(Paint::Top)] = top;
  p[static_cast<std::size_t>(Paint::Bottom)] = pick(kTrousers, s, 1);
  p[static_cast<std::size_t>(Paint::Skin)] = pick(kSkins, s, 2);
  p[static_cast<std::size_t>(Paint::Hair)] = pick(kHairs, s, 3);
  p[static_cast<std::size_t>(Paint::Shoes)] = pick(kShoes, s, 4);
  p[static_cast<std::size_t>(Paint::Accent)] = {0.28f, 0.18f, 0.1f, 1};
  p[static_cast<std::size_t>(Paint::Dark)] = {0.1f, 0.06f, 0.06f, 1};
  p[static_cast<std::size_t>(Paint::White)] = {0.94f, 0.94f, 0.92f, 1};
  p[static_cast<std::size_t>(Paint::Cape)] = shade(top, 0.6f);
  p[static_cast<std::size_t>(Paint::Trim)] = {0.1f, 0.1f, 0.1f, 1};
  const auto set = [&p](Paint slot, const C& c) { p[static_cast<std::size_t>(slot)] = c; };
  // The slots already hold a plain person's colours, so a case need only set what differs.
  switch (look.build) {
    case FigureBuild::Person:
    case FigureBuild::Count: break;
    case FigureBuild::Girl:
      set(Paint::Bottom, shade(top, 0.62f));
      set(Paint::Shoes, s % 2 == 0 ? C{0.85f, 0.2f, 0.25f, 1} : C{0.95f, 0.95f, 0.95f, 1});
      set(Paint::Hair, pick(kHairs, s, 3));
      break;
    // The added 0.05 keeps a dark shirt off pure black: a channel of 0.8 becomes 0.8 * 0.45 + 0.05
    // = 0.41. Its alpha is 0 because shade already gives 1.
    case FigureBuild::Thug:
      set(Paint::Top, shade(top, 0.45f) + C(0.05f, 0.05f, 0.05f, 0));
      set(Paint::Bottom, {0.3f, 0.31f, 0.2f, 1});
      set(Paint::Shoes, {0.06f, 0.06f, 0.06f, 1});
      set(Paint::Hair, {0.08f, 0.06f, 0.05f, 1});
      break;
    case FigureBuild::Goon:
      set(Paint::Hair, {0.16f, 0.16f, 0.18f, 1});
      set(Paint::Bottom, {0.2f, 0.28f, 0.45f, 1});
      set(Paint::Shoes, {0.9f, 0.9f, 0.9f, 1});
      break;
    case FigureBuild::Robber:
      set(Paint::Top, {0.1f, 0.1f, 0.12f, 1});
      set(Paint::Bottom, {0.08f, 0.08f, 0.09f, 1});
      set(Paint::Hair, {0.05f, 0.05f, 0.06f, 1});
      set(Paint::Trim, {0.06f, 0.06f, 0.06f, 1});
      set(Paint::Shoes, {0.06f, 0.06f, 0.06f, 1});
      break;
    case FigureBuild::Boss:
      set(Paint::Bottom, top);
      set(Paint::Accent, {0.8f, 0.08f, 0.1f, 1});
      set(Paint::Hair, {0.72f, 0.72f, 0.74f, 1});
      set(Paint::Shoes, {0.04f, 0.04f, 0.04f, 1});
      set(Paint::Skin, kSkins[1]);
      break;
    case FigureBuild::Hero: {
      // The same clamp as in figureMeshIndex, so colours and mesh agree on the suit: 9 becomes 5
      // and -1 becomes 0.
      const SuitColours& suit = kSuits[std::clamp(look.suit, 0, kHeroSuits - 1)];
      set(Paint::Bottom, top);
      set(Paint::Skin, kSkins[0]);
      set(Paint::Cape, suit.cape);
      set(Paint::Shoes, suit.boots);
      set(Paint::Trim, suit.trim);
      set(Paint::Accent, suit.accent);
      set(Paint::Hair, suit.hair);
      break;
    }
  }
  return p;
}

void addFigure(const glm::mat4& root, const FigureLook& look, Animator* animator, bool carrying, double time,
               DrawList& out) {
  Pose pose;
  float speed = 0.0f;
  // A fixed phase per person, so a crowd does not breathe in step.
  const double phase = static_cast<double>(look.seed % 1000) * 0.01;
  if (look.pose == "auto" && animator != nullptr) {
    pose = animator->motion().update(*animator, carrying, time, glm::vec3(root[3]));
    speed = animator->motion().speed();
  } else {
    const Clip* clip = clipNamed(look.pose == "auto" ? std::string_view("idle") : look.pose);
    // An unknown name falls back to idle, which must exist because the clip is used straight
    // after.
    if (clip == nullptr) clip = clipNamed("idle");
    // A held one-off (a kick, a punch) plays again after a rest as long as itself, so a thug held
    // in "kick" keeps kicking instead of standing at the clip's end.
    const double t = time + phase;
    pose = clip->sample(clip->loops ? t : std::fmod(t, 2.0 * clip->seconds));
  }
  // The cape streams out behind with speed and ripples as it does.
  const float t = static_cast<float>(time);
  // In degrees: 5 per unit of speed up to 55, reached at speed 11. In a held clip the speed stays
  // 0, so the cape only sways.
  const float stream = std::min(speed * 5.0f, 55.0f);
  const float ripple = std::min(speed, 12.0f) * 0.6f;
  pose.rotation[index(Bone::CapeTop)] =
      pose.rotation[index(Bone::CapeTop)] * glm::angleAxis(glm::radians(stream + ripple * std::sin(t * 7.0f)), glm::vec3(1, 0, 0));
  // The lower half lags the upper by 1.2 radians, so the ripple runs down the cape. The last term,
  // 3 degrees at 0.3 cycles a second, moves it even at rest.
  pose.rotation[index(Bone::CapeLow)] =
      pose.rotation[index(Bone::CapeLow)] *
      glm::angleAxis(glm::radians(stream * 0.3f + ripple * 1.6f * std::sin(t * 7.0f - 1.2f) + 3.0f * std::sin(t * kTau * 0.3f)),
                     glm::vec3(1, 0, 0));

  const std::size_t mesh = figureMeshIndex(look.build, look.suit);
  FigureInstance& f = out.figures.emplace_back();
  f.mesh = static_cast<std::uint8_t>(mesh);
  poseBones(figureMesh(mesh).rest, pose, f.bones);
  // The bones come out relative to the figure, so root goes on the left to carry them into the
  // world.
  for (glm::mat4& m : f.bones) m = root * m;
  f.palette = figurePalette(look);
  f.position = glm::vec3(root[3]);
}

}  // namespace sky
