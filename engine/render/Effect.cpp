#include "engine/render/Effect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/scene/EnabledList.h"

namespace sky {

SKY_DESCRIBE(Effect, d) {
  SKY_FIELD(d, kind, {"fire", "smoke", "wind", "bolt", "trail", "laser", "sparks", "splash", "explosion"});
  SKY_FIELD(d, colour);
  SKY_FIELD(d, size);
  SKY_FIELD(d, lifetime);
  SKY_FIELD(d, length);
  SKY_FIELD(d, every);
}

namespace {

constexpr int kParticles = 28;  // fire, wind and an explosion's fireball
constexpr int kPuffs = 14;      // smoke
constexpr int kSparks = 24;
constexpr int kDrops = 30;      // a splash's water; its foam has a third as many
constexpr int kMotes = 20;      // a trail
constexpr float kGravity = 9.8f;
// Flames add their light and also dim what is behind them a little, so a fire on a sunlit wall
// still reads as fire; sparks, water and bolts only add light.
constexpr float kFlameCover = 0.5f;
constexpr float kPi = 3.14159265f;

// A repeatable pseudo-random number in 0..1 for particle i in cycle k.
float noise(int i, long k, int salt) {
  std::uint32_t h = static_cast<std::uint32_t>(i) * 374761393u + static_cast<std::uint32_t>(k) * 668265263u +
                    static_cast<std::uint32_t>(salt) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// The object's place and axes (unit length, whatever its scale).
struct Frame {
  glm::vec3 origin, right, up, forward;
};

glm::vec4 faded(glm::vec4 c, float by) {
  c.a *= by;
  return c;
}

// Fades in over the first part of a life and out over the rest, so nothing pops in or out.
float inAndOut(float f, float in) { return std::clamp(f / in, 0.0f, 1.0f) * (1.0f - f); }

// Puffs rising `rise` metres from a patch `width` across, each living `life`: they grow, drift
// apart and thin out as they go.
void emitSmoke(const Frame& at, double since, float width, float rise, float life, const glm::vec4& colour,
               DrawList& out) {
  for (int i = 0; i < kPuffs; ++i) {
    const double t = since / life + static_cast<double>(i) / kPuffs;
    const long cycle = static_cast<long>(std::floor(t));
    const float f = static_cast<float>(t - std::floor(t));  // 0 born .. 1 gone
    const float spread = width * (0.35f + 0.6f * f);
    const glm::vec3 p = at.origin + at.up * (rise * f) + at.right * ((noise(i, cycle, 41) - 0.5f) * spread) +
                        at.forward * ((noise(i, cycle, 42) - 0.5f) * spread);
    out.smoke.push_back({p, width * (0.5f + 1.3f * f), faded(colour, inAndOut(f, 0.15f))});
  }
}

// A burst from `origin` `t` seconds after it began: streaks flung out at up to `reach`'s worth
// of speed that fall as they fly and burn out within `life`.
void emitSparks(const Frame& at, float t, float reach, float life, const glm::vec4& colour, long play, DrawList& out) {
  for (int i = 0; i < kSparks; ++i) {
    const float own = life * (0.5f + 0.5f * noise(i, play, 11));
    if (t >= own) continue;
    const float turn = noise(i, play, 12) * 2.0f * kPi;
    const float rise = 0.2f + 0.8f * noise(i, play, 13);
    const glm::vec3 dir = glm::normalize(at.up * rise + (at.right * std::cos(turn) + at.forward * std::sin(turn)) *
                                                            (1.0f - 0.5f * rise));
    const glm::vec3 v = dir * (reach * (2.0f + 3.0f * noise(i, play, 14)) / life);
    const glm::vec3 p = at.origin + v * t - at.up * (0.5f * kGravity * t * t);
    const glm::vec3 moving = v - at.up * (kGravity * t);
    const float f = t / own;
    glm::vec4 c = faded(colour, 1.0f - f * f);
    c.b *= 1.0f - f;  // white hot, then orange
    out.beams.push_back({p, p - moving * 0.04f, 0.05f + reach * 0.02f, c});
  }
}

// Where a one-off kind is in its run: the play (counted from enabling) and the time since it
// began, or nothing once a single play has run for `length` seconds.
struct Play {
  long index;
  float t;
};
std::optional<Play> playAt(double since, float every, float length) {
  if (every > 0.0f) {
    const long index = static_cast<long>(std::floor(since / every));
    return Play{index, static_cast<float>(since - static_cast<double>(index) * every)};
  }
  if (since >= length) return std::nullopt;
  return Play{0, static_cast<float>(since)};
}

void emitSplash(const Frame& at, const Play& play, float size, float life, const glm::vec4& colour, DrawList& out) {
  const float height = size * 0.8f;  // how high the highest water goes
  for (int i = 0; i < kDrops; ++i) {
    const float turn = noise(i, play.index, 21) * 2.0f * kPi;
    const float up = std::sqrt(2.0f * kGravity * height) * (0.4f + 0.6f * noise(i, play.index, 22));
    const float outward = size * (0.3f + 0.7f * noise(i, play.index, 23)) / life;
    const float t = play.t - life * 0.15f * noise(i, play.index, 24);  // not all at once
    if (t <= 0.0f) continue;
    const float y = up * t - 0.5f * kGravity * t * t;
    if (y < 0.0f) continue;  // back in the water
    const glm::vec3 across = at.right * std::cos(turn) + at.forward * std::sin(turn);
    const glm::vec3 p = at.origin + across * (outward * t) + at.up * y;
    out.particles.push_back({p, size * (0.12f + 0.1f * noise(i, play.index, 25)), faded(colour, 0.8f)});
  }
  // Foam: a ring spreading on the water and fading.
  const float f = play.t / (life * 2.0f);
  if (f >= 1.0f) return;
  for (int i = 0; i < kDrops / 3; ++i) {
    const float turn = (static_cast<float>(i) + noise(i, play.index, 26)) * 2.0f * kPi / (kDrops / 3);
    const glm::vec3 p = at.origin + (at.right * std::cos(turn) + at.forward * std::sin(turn)) * (size * (0.3f + f));
    out.particles.push_back({p, size * 0.45f, faded(colour, 0.5f * (1.0f - f))});
  }
}

void emitExplosion(const Frame& at, const Play& play, float size, float life, const glm::vec4& colour, DrawList& out) {
  const float f = play.t / life;
  if (f < 1.0f) {
    for (int i = 0; i < kParticles; ++i) {
      const glm::vec3 dir = glm::normalize(glm::vec3(noise(i, play.index, 3) - 0.5f, noise(i, play.index, 4) * 0.8f - 0.2f,
                                                     noise(i, play.index, 5) - 0.5f) +
                                           glm::vec3(0, 0.001f, 0));
      const float reach = size * 0.5f * std::sqrt(f) * (0.5f + noise(i, play.index, 6));
      glm::vec4 c = faded(colour, 1.0f - f);
      c.g *= 1.0f - 0.5f * f;  // yellow, then red as it cools
      out.particles.push_back({at.origin + dir * reach, size * 0.35f * (1.0f - 0.5f * f), c, kFlameCover});
    }
    if (f < 0.2f) out.particles.push_back({at.origin, size * 1.6f, {1.0f, 0.92f, 0.75f, 1.0f - f / 0.2f}});
    emitSparks(at, play.t, size * 0.6f, life, {1.0f, 0.85f, 0.5f, 1.0f}, play.index, out);
  }
  // Smoke from the fire's end: it rises for three lives, then is gone.
  const float smokeFrom = life * 0.3f;
  const float smokeLife = life * 3.0f;
  if (play.t < smokeFrom || play.t >= smokeFrom + smokeLife) return;
  const float s = (play.t - smokeFrom) / smokeLife;
  for (int i = 0; i < kPuffs; ++i) {
    const glm::vec3 drift(noise(i, play.index, 31) - 0.5f, 0.0f, noise(i, play.index, 32) - 0.5f);
    const glm::vec3 p = at.origin + drift * (size * (0.5f + s)) +
                        at.up * (size * (0.2f + 1.5f * s) * (0.6f + 0.4f * noise(i, play.index, 33)));
    out.smoke.push_back({p, size * (0.45f + 0.5f * s), {0.12f, 0.11f, 0.1f, 0.75f * inAndOut(s, 0.2f)}});
  }
}

}  // namespace

namespace {

EnabledList<Effect>& enabledEffects() {
  static EnabledList<Effect> list;
  return list;
}

}  // namespace

void Effect::onEnable() {
  enabledAt_ = time().time();
  enabledEffects().add(this);
}

void Effect::onDisable() { enabledEffects().remove(this); }

const std::vector<Effect*>& Effect::allEnabled() { return enabledEffects().items(); }

void Effect::emit(double now, DrawList& out) const {
  const glm::mat4 world = object().transform().worldMatrix();
  const Frame at{glm::vec3(world[3]), glm::normalize(glm::vec3(world[0])), glm::normalize(glm::vec3(world[1])),
                 glm::normalize(glm::vec3(world[2]))};
  const float life = std::max(0.05f, lifetime);
  const double since = now - enabledAt_;

  if (kind == "bolt" || kind == "laser") {
    const glm::vec3 end = at.origin + at.forward * length;
    if (kind == "laser") {
      out.beams.push_back({at.origin, end, size * 0.1f, colour});
      return;
    }
    // A jagged bolt that jumps to a new shape every 1/20 s.
    const long shape = static_cast<long>(since * 20.0);
    glm::vec3 prev = at.origin;
    const int segments = 8;
    for (int s = 1; s <= segments; ++s) {
      const float f = static_cast<float>(s) / segments;
      glm::vec3 p = at.origin + at.forward * (length * f);
      if (s < segments)
        p += (at.right * (noise(s, shape, 1) - 0.5f) + at.up * (noise(s, shape, 2) - 0.5f)) * (size * 1.2f);
      out.beams.push_back({prev, p, size * 0.08f, colour});
      prev = p;
    }
    out.particles.push_back({end, size * 0.8f, colour});
    return;
  }

  if (kind == "sparks" || kind == "splash" || kind == "explosion") {
    const float runs = kind == "explosion" ? life * 3.3f : kind == "splash" ? life * 2.0f : life;
    const std::optional<Play> play = playAt(since, every, runs);
    if (!play) return;
    if (kind == "sparks") emitSparks(at, play->t, size, life, colour, play->index, out);
    if (kind == "splash") emitSplash(at, *play, size, life, colour, out);
    if (kind == "explosion") emitExplosion(at, *play, size, life, colour, out);
    return;
  }

  if (kind == "smoke") {
    emitSmoke(at, since, size, length, life, colour, out);
    return;
  }

  if (kind == "trail") {
    // Sparkles along the beam's line, each drifting off and fading within its life.
    for (int i = 0; i < kMotes; ++i) {
      const double t = since / life + static_cast<double>(i) / kMotes;
      const long cycle = static_cast<long>(std::floor(t));
      const float f = static_cast<float>(t - std::floor(t));
      const float along = length * noise(i, cycle, 51);
      const glm::vec3 drift = at.right * (noise(i, cycle, 52) - 0.5f) + at.up * (noise(i, cycle, 53) - 0.3f);
      const glm::vec3 p = at.origin + at.forward * along + drift * (size * f);
      out.particles.push_back({p, size * 0.25f * (1.0f - 0.6f * f), faded(colour, inAndOut(f, 0.1f))});
    }
    return;
  }

  for (int i = 0; i < kParticles; ++i) {
    const double t = since / life + static_cast<double>(i) / kParticles;
    const long cycle = static_cast<long>(std::floor(t));
    const float f = static_cast<float>(t - std::floor(t));  // 0 born .. 1 gone
    glm::vec4 c = faded(colour, std::sin(f * kPi));
    if (kind == "fire") {
      const glm::vec3 base =
          at.right * ((noise(i, cycle, 1) - 0.5f) * size) + at.forward * ((noise(i, cycle, 2) - 0.5f) * size);
      const glm::vec3 p = at.origin + base * (1.0f - 0.6f * f) + at.up * (f * size * 1.6f);
      c.g *= 1.0f - 0.6f * f;  // yellow at the base, red at the tips
      out.particles.push_back({p, size * 0.6f * (1.0f - 0.5f * f), c, kFlameCover});
    } else {  // wind: streaks rushing back past the object
      const glm::vec3 offset = at.right * ((noise(i, cycle, 1) - 0.5f) * size * 2.0f) +
                               at.up * ((noise(i, cycle, 2) - 0.5f) * size * 2.0f);
      const glm::vec3 p = at.origin + offset + at.forward * (length * (0.5f - f));
      out.beams.push_back({p, p - at.forward * (length * 0.15f), size * 0.02f, c});
    }
  }
}

}  // namespace sky
