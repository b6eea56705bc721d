#pragma once
// A small visual effect on an object, as data: fire, the electric bolt, wind while flying, an
// explosion, the laser beam. Drawn as glowing particles (and beams for bolt and laser) that
// follow the object; particles are a function of game time, so nothing is simulated headless.
//
// - kind: "fire", "bolt", "wind", "explosion", "laser"
// - colour: the light it gives (RGBA; alpha scales it)
// - size: across, in metres (a fire's width, an explosion's final size, a beam's width x 10)
// - lifetime: seconds each particle lives (an explosion's whole run)
// - length: how far a bolt or laser reaches along the object's forward (+Z), or wind streams
// An explosion plays once from when the effect is enabled; the others run while it is.
#include <string>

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

  void onEnable() override;
  // Adds this frame's particles and beams.
  void emit(double time, DrawList& out) const;

 private:
  double enabledAt_ = 0.0;
};

}  // namespace sky
