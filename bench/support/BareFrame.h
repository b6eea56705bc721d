#pragma once
// The bare side of the renderer's cost: one frame as the renderer drew it, copied out of it once
// (Renderer::drawn), and a drawer that draws exactly that again with the renderer's own shader
// sources and nothing but GL calls: upload the instances, bind, draw. No scene walk, no
// gathering, no state kept between frames beyond the buffers. What the renderer costs over this
// is what its scene walk, gathering and bookkeeping cost.
//
// The same passes as the renderer: the sun's shadow map (shapes and figures; the map itself, its
// target and the shapes' depth program are a ShadowPass of its own), the sky, the lit shapes, the
// figures, blob shadows, see-through shapes, glowing particles and beams (their quads made once
// at the capture, by the renderer's glowQuads), and the UI over it. Left out: the UI's model
// previews (none in play).
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/ShadowBox.h"
#include "engine/render/UiBatch.h"
#include "engine/render/View.h"
#include "engine/render/gles/GlCalls.h"

namespace sky {

class GlProgram;
class Renderer;
class ShadowPass;

struct BareFrame {
  std::array<std::vector<Instance>, DrawList::kPrimitives> opaque, translucent, casters;
  std::vector<Instance> blobs;
  std::vector<FigureInstance> figures;
  double time = 0.0;
  std::optional<View> view;  // none: only the UI was drawn
  std::optional<ShadowBox> shadow;
  std::vector<UiVertex> ui;
  glm::ivec2 size{0};
  std::vector<float> glow;  // the particles' and beams' quads (glowQuads), smoke first
  std::size_t smokeVertices = 0;

  // The frame the renderer drew last.
  static BareFrame capture(const Renderer& renderer);
};

// What one bare frame drew: draw calls, and instances uploaded (figures not counted, as the
// renderer counts them).
struct BareCounts {
  int drawCalls = 0;
  std::size_t instances = 0;
};

class BareDrawer {
 public:
  // Needs a current GLES 3 context; throws when a shader does not compile.
  BareDrawer();
  ~BareDrawer();
  BareDrawer(const BareDrawer&) = delete;
  BareDrawer& operator=(const BareDrawer&) = delete;

  // Into the default framebuffer.
  BareCounts draw(const BareFrame& frame);

 private:
  struct Buffers {
    GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
    GLsizei indexCount = 0;
    std::size_t capacity = 0;
  };
  std::size_t upload(Buffers& b, const std::vector<Instance>& first, const std::vector<Instance>* more = nullptr);
  static int drawShapes(const Buffers& b, std::size_t count);
  int drawFigures(const GlProgram& program, const std::vector<FigureInstance>& figures);

  std::unique_ptr<GlProgram> lit_, sky_, glow_, figure_, figureDepth_, ui_;
  std::unique_ptr<ShadowPass> shadowMap_;
  std::array<Buffers, DrawList::kPrimitives> shapes_{};
  std::array<Buffers, kFigureMeshes> figureMeshes_{};
  GLuint skyVao_ = 0, glowVao_ = 0, glowBuffer_ = 0, uiVao_ = 0, uiBuffer_ = 0, atlas_ = 0;
  std::size_t glowCapacity_ = 0, uiCapacity_ = 0;
};

}  // namespace sky
