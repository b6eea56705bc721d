#pragma once
// Draws a UiBatch in one call over the frame: shapes by signed distance (rounded corners,
// circles, rings, triangles with smooth edges) and text from the glyph atlas texture.
#include <functional>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/render/gles/GlCalls.h"

namespace sky {

class FontAtlas;
class GlProgram;
class UiBatch;
struct ShaderSources;

// The UI's program: shapes by signed distance and text from the glyph atlas.
ShaderSources uiShaderSources();
// The atlas as the texture that program reads (uAtlas), bound on the active unit.
GLuint makeGlyphTexture(const FontAtlas& font);
struct UiModelSlot;

class UiDrawer {
 public:
  explicit UiDrawer(const FontAtlas& font);
  ~UiDrawer();

  // Returns the number of draw calls (0 when there is nothing to draw). Each of the batch's
  // model slots is handed to drawModel at its place in the order (it may change any GL state
  // but the viewport's, which it leaves as it found it); it returns its own draw calls.
  int draw(const UiBatch& batch, glm::vec2 screen, const std::function<int(const UiModelSlot&)>& drawModel = {});

 private:
  void prepare(glm::vec2 screen) const;

  std::unique_ptr<GlProgram> program_;
  GLuint vao_ = 0, buffer_ = 0, atlas_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace sky
