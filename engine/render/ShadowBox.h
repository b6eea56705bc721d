#pragma once
// The box the sun's shadow map covers: a square across the sunlight, 2 * radius wide, centred
// on the point the camera looks at and reaching `depth` either way along the light, so what
// stands round the hero casts and receives real shadows. Its centre moves in whole texels of
// the map, so a shadow edge stays put on screen as the hero walks instead of shimmering.
// Plain C++ (no GL), so the fitting is tested without a GPU.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Frustum.h"

namespace sky {

struct View;

// Towards the sun, unit length: what lights the scene and what casts the shadows.
extern const glm::vec3 kSunDirection;

struct ShadowBox {
  // The fraction of the half-width, from the centre, past which the shadow fades out to none.
  static constexpr float kFadeStart = 0.8f;

  glm::mat4 lightView{1.0f};       // world to the light's axes (right-handed, looking down the light)
  glm::mat4 viewProjection{1.0f};  // world to the map's clip space, x, y and z in -1..1
  glm::vec3 centre{0.0f};          // the snapped centre, world
  float radius = 0.0f;             // half the width across the light, metres
  float texel = 0.0f;              // one texel of the map, metres

  // Whether a point's shadow falls well inside the map (not in the band at its edge where the
  // shadow fades out): where blob shadows are no longer needed.
  bool covers(const glm::vec3& point) const;
  // What may cast into the map: the box's six planes.
  Frustum reach() const { return Frustum(viewProjection); }
};

// The box round `focus` for light along `towardsSun` (unit), with a map `mapSize` texels wide.
ShadowBox fitShadowBox(const glm::vec3& focus, const glm::vec3& towardsSun, float radius, float depth, int mapSize);

// The box a camera's frame is drawn with: 60 m across, centred 16 m along the view, so the hero
// the camera follows (a few metres ahead of it), the street before him and the buildings beside
// it fall in it, with 150 m of depth either way for the tallest towers.
ShadowBox shadowBoxFor(const View& view, int mapSize);

}  // namespace sky
