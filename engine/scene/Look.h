#pragma once
// How an object looks, as data: a primitive shape in a colour (RGBA 0..1), scaled by the
// object's transform. Headless runs ignore it; drawing shows it.
//
// - primitive: cube, sphere, capsule, cylinder, plane, cone, and for vehicles wheel, bevelcube,
//   wedge, taper, torus (sizes in engine/core/Mesh.h), or
//   "figure": a skinned person 1.8 high in the box a capsule would fill, animated from the
//   Animator on the object or its nearest parent with one (colour is the costume).
// - build (figures): "person", "girl", "thug", "goon", "robber", "boss" or "hero": the body and
//   clothes; suit (the hero's): 0..5, one of the six suits of the hero selection.
// - pose (figures): "auto" moves by the animator; a clip's name ("lie", "carried", "cheer",
//   "fall", "idle", ...) holds the figure in that clip, looping, whatever the animator says.
// - pattern: the surface's texture, drawn per pixel in metres of the object
//   (scene/SurfacePattern lists the words; docs/CONTENT.md what each draws): façades
//   "windows", "brick", "glass" (a street storey of doors and shops on tall ones), "roof",
//   "lanes" (markings along the local X), "asphalt", "pavement", "grass", "sand" (wet at its
//   -Z edge), "sea" (moving waves, foam at its +Z edge); "none" is the plain colour.
// - glow: 0 lit by the sun, 1 shining by itself (lamps, signs, lit windows).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace sky {

class Look : public Component {
  SKY_COMPONENT(Look)
 public:
  std::string primitive = "cube";
  glm::vec4 colour{0.8f, 0.8f, 0.8f, 1.0f};
  std::string pattern = "none";
  float glow = 0.0f;
  std::string build = "person";
  std::int32_t suit = 0;
  std::string pose = "auto";

  void onEnable() override;
  void onDisable() override;

  // Every enabled Look of every live scene, in no set order: drawing and the map walk these.
  static const std::vector<Look*>& allEnabled();
  // A number of its own for each time a Look is enabled, so what is kept between frames about
  // a Look is known to be about this one (and not another at the same address since).
  std::uint64_t enabling() const { return enabling_; }

 private:
  std::uint64_t enabling_ = 0;
};

}  // namespace sky
