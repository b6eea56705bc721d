#pragma once
// Draws a gathered DrawList through a camera with GLES 3: the sky (SurfaceShader's sun and
// clouds), every primitive's instances in one instanced draw (their surface patterns from
// SurfaceShader, lit by one sun that casts shadows through a ShadowPass, hemisphere ambient
// and distance fog), the skinned figures (FigureDrawer, casting into the shadow map too), blob
// shadows beyond the shadow map, see-through instances, then glowing particles and beams on
// top.
#include <array>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/View.h"
#include "engine/render/gles/GlCalls.h"

namespace sky {

class FigureDrawer;
class GlProgram;
class ShadowPass;
struct ShaderSources;
struct ShadowBox;

// The air every frame is drawn in: the horizon's colour (the fog's too), the zenith's, and the
// fog's density per metre.
struct SceneAir {
  glm::vec3 horizon;
  glm::vec3 zenith;
  float fogDensity;
};
extern const SceneAir kSceneAir;

// The scene's programs: every lit shape, the sky, and the glowing particles and beams.
ShaderSources litShaderSources();
ShaderSources skyShaderSources();
ShaderSources glowShaderSources();

// The list's smoke, particles and beams as the glow program draws them: camera-facing quads of
// two triangles, each vertex kGlowFloats floats (position, corner -1..1, colour, cover), the
// smoke's first. Returns how many vertices are smoke.
inline constexpr int kGlowFloats = 10;
std::size_t glowQuads(const DrawList& list, const View& view, std::vector<float>& out);

class SceneDrawer {
 public:
  SceneDrawer();
  ~SceneDrawer();

  // Whether shadows can be drawn (the driver takes a depth texture as a target).
  bool castsShadows() const;
  // The list's opaque shapes and casters into the shadow map, before the frame's draw (it
  // leaves the viewport to the caller); returns the number of draw calls.
  int drawShadowMap(const DrawList& list, const ShadowBox& box);
  // Draws and returns the number of draw calls; with a box, lit by the map drawn for it.
  int draw(const DrawList& list, const View& view, const ShadowBox* shadow = nullptr);

 private:
  struct MeshBuffers {
    GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
    GLsizei indexCount = 0;
    std::size_t capacity = 0;
  };
  void upload(Primitive p, const std::vector<Instance>& instances, const std::vector<Instance>* more = nullptr);
  int drawUploaded(Primitive p, std::size_t count);
  int drawInstances(Primitive p, const std::vector<Instance>& instances);
  int drawGlow(const DrawList& list, const View& view);

  std::unique_ptr<GlProgram> lit_, sky_, glow_;
  std::unique_ptr<ShadowPass> shadow_;
  bool opaqueUploaded_ = false;  // the shadow pass left this frame's opaque shapes in the buffers
  std::unique_ptr<FigureDrawer> figures_;
  std::array<MeshBuffers, DrawList::kPrimitives> meshes_;
  GLuint skyVao_ = 0;
  GLuint glowVao_ = 0, glowBuffer_ = 0;
  std::size_t glowCapacity_ = 0;
  std::vector<float> glowVertices_;
};

}  // namespace sky
