#pragma once
// What one frame draws of the 3D scene, gathered from the scene before any GL call: instances
// grouped by primitive (one instanced draw each), skinned figures, the shapes out of view that
// cast shadows into it, blob shadows and effect particles. Gathering
// is plain C++, so it is tested and measured without a GPU; the GL side only uploads and draws.
#include <array>
#include <cstddef>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/Skeleton.h"
#include "engine/render/FigureMesh.h"
#include "engine/core/Mesh.h"
#include "engine/render/PlacedLooks.h"

namespace sky {

class Component;
class Look;
class Scene;
struct ShadowBox;
struct View;

struct Instance {
  glm::mat4 model;
  glm::vec4 colour;
  glm::vec4 surface{0.0f};  // x: SurfacePattern code, y: glow 0..1, z: a seed 0..1 fixed by the place
};

struct Particle {
  glm::vec3 position;
  float size;
  glm::vec4 colour;    // light: alpha scales what it adds; smoke: alpha is how much it covers
  float cover = 0.0f;  // light: how much of what is behind it also dims (a flame on a bright wall)
};

struct Beam {
  glm::vec3 from;
  glm::vec3 to;
  float width;
  glm::vec4 colour;
};

// A skinned person: its mesh (figureMesh), each bone's matrix from rest model space to the
// world, its palette and where it stands.
struct FigureInstance {
  std::uint8_t mesh = 0;
  BoneMatrices bones;
  Palette palette;
  glm::vec3 position{0.0f};
};

struct DrawList {
  static constexpr std::size_t kPrimitives = static_cast<std::size_t>(Primitive::Count);

  std::array<std::vector<Instance>, kPrimitives> opaque;
  std::array<std::vector<Instance>, kPrimitives> translucent;  // colour alpha below 1
  std::array<std::vector<Instance>, kPrimitives> casters;      // opaque, out of view, in the shadow box
  std::vector<Instance> blobs;                                 // discs on the ground, beyond the shadow box
  std::vector<Particle> particles;  // light, added to what is behind
  std::vector<Particle> smoke;      // soft puffs that cover what is behind
  std::vector<Beam> beams;
  std::vector<FigureInstance> figures;
  double time = 0.0;  // the game time it was gathered at: the sea's waves and the clouds move by it

  // Not part of a frame: where the scene's Looks stood last frame, so gathering into this list
  // again works out only what moved (clear() keeps it).
  PlacedLooks placed;

  void clear();
  std::size_t instanceCount() const;
};

// A component that adds shapes of its own to the scene's drawing (a goal's beam of light), each
// frame while it is active and enabled; view is the camera's the frame is drawn through.
// It enlists itself in its onEnable and leaves in its onDisable, so gathering finds it without
// walking every component.
class DrawsInScene {
 public:
  virtual ~DrawsInScene() = default;
  virtual void addToScene(double time, const View& view, DrawList& out) const = 0;

  static void enlist(Component& drawer);
  static void leave(Component& drawer);
};

// One Look's instance of primitive p at that placement, as gathering adds it (no blob).
void addLook(DrawList& out, Primitive p, const Look& look, const glm::mat4& world);

// Every active and enabled Look and Effect of the scene at game time `time`, and what the
// DrawsInScene components add (only with a view). With a shadow box, what it covers casts real
// shadows (what lies out of view but in the box goes to `casters`) and only what lies beyond
// it gets a blob.
void gatherScene(Scene& scene, double time, DrawList& out, const View* view = nullptr,
                 const ShadowBox* shadow = nullptr);

}  // namespace sky
