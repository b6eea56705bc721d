#pragma once
// A small visual effect on an object, as data. Particles are a function of game time (nothing is
// simulated, so nothing runs headless) and their number is fixed per kind, so an effect costs
// the same every frame. Light (fire, sparks, bolts, explosions, splashes) is added to what is
// behind it; smoke is soft dark puffs that cover it.
//
// - kind, while enabled:
//     "fire"       flames licking up from a patch `size` wide
//     "smoke"      puffs rising `length` metres from a patch `size` wide, growing and fading
//     "wind"       streaks rushing back past the object, `length` long
//     "bolt"       a jagged electric beam `length` along the object's forward (+Z)
//     "trail"      sparkles strung along `length` of the object's forward, drifting off: a
//                  bolt's trail
//     "laser"      a straight beam `length` along the object's forward
//   played once from when it is enabled (again every `every` seconds when that is above 0):
//     "sparks"     a burst of hot streaks flung out that fall, `size` the burst's reach
//     "splash"     water thrown up and falling back, and foam spreading on the water
//     "explosion"  a flash, a fireball growing to `size` across, sparks, then dark smoke that
//                  rises and thins out (the whole run about 4 x `lifetime`)
// - colour: the light it gives (RGBA; alpha scales it); for smoke, its colour and how much it
//   covers
// - size: across, in metres (a beam's width x 10)
// - lifetime: seconds each particle lives (a burst's or an explosion's fire)
// - length: how far a bolt, laser or trail reaches, wind streams or smoke rises
// - every: seconds between the plays of a one-off kind while enabled (0: once)
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace sky {

struct DrawList;

class Effect : public Component {
  SKY_COMPONENT(Effect)
 public:
  std::string kind = "fire";
  glm::vec4 colour{1.0f, 0.55f, 0.15f, 1.0f};
  float size = 1.0f;
  float lifetime = 0.8f;
  float length = 10.0f;
  float every = 0.0f;

  void onEnable() override;
  void onDisable() override;
  // Every enabled Effect of every live scene, in no set order.
  static const std::vector<Effect*>& allEnabled();
  // Adds this frame's particles, smoke puffs and beams.
  void emit(double time, DrawList& out) const;

 private:
  double enabledAt_ = 0.0;
};

}  // namespace sky
