#pragma once
// Draws a gathered DrawList through a camera with GLES 3: the sky gradient, every primitive's
// instances in one instanced draw (lit by one sun, hemisphere ambient and distance fog), the
// skinned figures (FigureDrawer),
// blob shadows, see-through instances, then glowing particles and beams on top.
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

class SceneDrawer {
 public:
  SceneDrawer();
  ~SceneDrawer();

  // Draws and returns the number of draw calls.
  int draw(const DrawList& list, const View& view);

 private:
  struct MeshBuffers {
    GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
    GLsizei indexCount = 0;
    std::size_t capacity = 0;
  };
  int drawInstances(Primitive p, const std::vector<Instance>& instances);
  int drawGlow(const DrawList& list, const View& view);

  std::unique_ptr<GlProgram> lit_, sky_, glow_;
  std::unique_ptr<FigureDrawer> figures_;
  std::array<MeshBuffers, DrawList::kPrimitives> meshes_;
  GLuint skyVao_ = 0;
  GLuint glowVao_ = 0, glowBuffer_ = 0;
  std::size_t glowCapacity_ = 0;
  std::vector<float> glowVertices_;
};

}  // namespace sky
