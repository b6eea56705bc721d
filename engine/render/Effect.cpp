#include "engine/render/Effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"

namespace sky {

SKY_DESCRIBE(Effect, d) {
  SKY_FIELD(d, kind, {"fire", "bolt", "wind", "explosion", "laser"});
  SKY_FIELD(d, colour);
  SKY_FIELD(d, size);
  SKY_FIELD(d, lifetime);
  SKY_FIELD(d, length);
}

namespace {

constexpr int kParticles = 28;

// A repeatable pseudo-random number in 0..1 for particle i in cycle k.
float noise(int i, long k, int salt) {
  std::uint32_t h = static_cast<std::uint32_t>(i) * 374761393u + static_cast<std::uint32_t>(k) * 668265263u +
                    static_cast<std::uint32_t>(salt) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffu) / 65535.0f;
}

}  // namespace

void Effect::onEnable() { enabledAt_ = time().time(); }

void Effect::emit(double now, DrawList& out) const {
  const glm::mat4 world = object().transform().worldMatrix();
  const glm::vec3 origin(world[3]);
  const glm::vec3 forward = glm::normalize(glm::vec3(world[2]));
  const glm::vec3 right = glm::normalize(glm::vec3(world[0]));
  const glm::vec3 up = glm::normalize(glm::vec3(world[1]));
  const float life = std::max(0.05f, lifetime);
  const double since = now - enabledAt_;

  if (kind == "bolt" || kind == "laser") {
    const glm::vec3 end = origin + forward * length;
    if (kind == "laser") {
      out.beams.push_back({origin, end, size * 0.1f, colour});
      return;
    }
    // A jagged bolt that jumps to a new shape every 1/20 s.
    const long shape = static_cast<long>(since * 20.0);
    glm::vec3 prev = origin;
    const int segments = 8;
    for (int s = 1; s <= segments; ++s) {
      const float f = static_cast<float>(s) / segments;
      glm::vec3 p = origin + forward * (length * f);
      if (s < segments)
        p += (right * (noise(s, shape, 1) - 0.5f) + up * (noise(s, shape, 2) - 0.5f)) * (size * 1.2f);
      out.beams.push_back({prev, p, size * 0.08f, colour});
      prev = p;
    }
    out.particles.push_back({end, size * 0.8f, colour});
    return;
  }

  if (kind == "explosion") {
    const float f = static_cast<float>(since) / life;
    if (f >= 1.0f) return;
    for (int i = 0; i < kParticles; ++i) {
      const glm::vec3 dir = glm::normalize(glm::vec3(noise(i, 0, 3) - 0.5f, noise(i, 0, 4) * 0.8f - 0.2f,
                                                     noise(i, 0, 5) - 0.5f) + glm::vec3(0, 0.001f, 0));
      const float reach = size * 0.5f * std::sqrt(f) * (0.5f + noise(i, 0, 6));
      glm::vec4 c = colour;
      c.a *= 1.0f - f;
      out.particles.push_back({origin + dir * reach, size * 0.35f * (1.0f - 0.5f * f), c});
    }
    return;
  }

  for (int i = 0; i < kParticles; ++i) {
    const double t = since / life + static_cast<double>(i) / kParticles;
    const long cycle = static_cast<long>(std::floor(t));
    const float f = static_cast<float>(t - std::floor(t));  // 0 born .. 1 gone
    glm::vec4 c = colour;
    c.a *= std::sin(f * 3.14159f);
    if (kind == "fire") {
      const glm::vec3 base = right * ((noise(i, cycle, 1) - 0.5f) * size) + forward * ((noise(i, cycle, 2) - 0.5f) * size);
      const glm::vec3 p = origin + base * (1.0f - 0.6f * f) + up * (f * size * 1.6f);
      c.g *= 1.0f - 0.6f * f;  // yellow at the base, red at the tips
      out.particles.push_back({p, size * 0.45f * (1.0f - 0.5f * f), c});
    } else {  // wind: streaks rushing back past the object
      const glm::vec3 offset = right * ((noise(i, cycle, 1) - 0.5f) * size * 2.0f) +
                               up * ((noise(i, cycle, 2) - 0.5f) * size * 2.0f);
      const glm::vec3 p = origin + offset + forward * (length * (0.5f - f));
      out.beams.push_back({p, p - forward * (length * 0.15f), size * 0.02f, c});
    }
  }
}

}  // namespace sky
