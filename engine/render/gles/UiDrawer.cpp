/*
 * Draws the UI's triangles from one vertex buffer with a single program, whose fragment shader
 * chooses a shape or a glyph from data carried in the vertices. The constructor records the vertex
 * layout once in vao_. Each draw uploads the whole batch, then issues it in stretches cut where a
 * model slot must come between. As a slot's callback may change GL state, prepare sets what the UI
 * needs again before each stretch.
 */
#include "engine/render/gles/UiDrawer.h"

#include <cstddef>

#include "engine/render/FontAtlas.h"
#include "engine/render/UiBatch.h"
#include "engine/render/gles/GlProgram.h"
#include "engine/render/gles/ShaderPrelude.h"

namespace sky {

namespace {

// Positions share uScreen's units and are not flipped: (0, 0) lands on the lower left corner, and
// on an 800 by 600 screen (400, 300) becomes (0, 0), the centre.
const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalf;
layout(location = 5) in vec2 aRadiusShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
out vec2 vLocal;
out vec2 vHalf;
out vec2 vRadiusShape;
void main() {
  vUv = aUv;
  vColour = aColour;
  vLocal = aLocal;
  vHalf = aHalf;
  vRadiusShape = aRadiusShape;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// d is the distance to the edge, negative inside, and 0.5 - d makes an edge one unit wide: d =
// -0.5 is solid, 0 half, 0.5 clear. The ring folds the distance about a circle inside the rim:
// with R = 50 it covers d from -8 to 0. The triangle is measured in -1..1, so its d is scaled back
// before the ramp. A shape number outside 0 to 4 stays a plain filled area.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColour;
in vec2 vLocal;
in vec2 vHalf;
in vec2 vRadiusShape;
uniform sampler2D uAtlas;
out vec4 outColour;
void main() {
  int shape = int(vRadiusShape.y + 0.5);
  float alpha = 1.0;
  if (shape == 1) {
    alpha = texture(uAtlas, vUv).r;
  } else if (shape == 0) {
    float r = vRadiusShape.x;
    vec2 q = abs(vLocal) - (vHalf - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    alpha = clamp(0.5 - d, 0.0, 1.0);
  } else if (shape == 2 || shape == 3) {
    float R = min(vHalf.x, vHalf.y);
    float d = length(vLocal) - R;
    if (shape == 3) d = abs(d + R * 0.08) - R * 0.08;
    alpha = clamp(0.5 - d, 0.0, 1.0);
  } else if (shape == 4) {  // a triangle pointing right
    vec2 p = vLocal / vHalf;  // -1..1
    float d = max(-p.x - 0.8, abs(p.y) * 1.6 + p.x * 0.8 - 0.8);
    alpha = clamp(0.5 - d * min(vHalf.x, vHalf.y), 0.0, 1.0);
  }
  outColour = vec4(vColour.rgb, vColour.a * alpha);
}
)";

}  // namespace

ShaderSources uiShaderSources() { return {glslSource("highp", {kVertex}), glslSource("highp", {kFragment})}; }

// The caller owns the returned texture and must delete it.
GLuint makeGlyphTexture(const FontAtlas& font) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are packed one byte a pixel; the default alignment of 4 would expect padding for widths
  // not divisible by 4. The setting stays for later uploads.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               font.pixels().data());
  // Only level 0 is uploaded, so the default minifying filter, which wants mipmaps, would leave
  // the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

UiDrawer::UiDrawer(const FontAtlas& font)
    : program_(std::make_unique<GlProgram>("ui", uiShaderSources())), atlas_(makeGlyphTexture(font)) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  // glVertexAttribPointer records the buffer bound at that moment, so this must come before the
  // attributes.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  auto attribute = [](GLuint index, GLint count, std::size_t offset) {
    constexpr GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  };
  attribute(0, 2, offsetof(UiVertex, position));
  attribute(1, 2, offsetof(UiVertex, uv));
  attribute(2, 4, offsetof(UiVertex, colour));
  attribute(3, 2, offsetof(UiVertex, local));
  attribute(4, 2, offsetof(UiVertex, half));
  attribute(5, 2, offsetof(UiVertex, radius));  // radius and shape side by side
  glBindVertexArray(0);
}

UiDrawer::~UiDrawer() {
  glDeleteTextures(1, &atlas_);
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

void UiDrawer::prepare(glm::vec2 screen) const {
  glBindVertexArray(vao_);
  program_->use();
  glUniform2f(program_->uniform("uScreen"), screen.x, screen.y);
  glUniform1i(program_->uniform("uAtlas"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1 gives
  // 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

int UiDrawer::draw(const UiBatch& batch, glm::vec2 screen, const std::function<int(const UiModelSlot&)>& drawModel) {
  const auto& v = batch.vertices();
  if (v.empty()) return 0;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  uploadToArrayBuffer(v.data(), v.size() * sizeof(UiVertex), capacity_);
  int calls = 0;
  std::size_t from = 0;
  // Draws what lies between the last cut and this one. With 12 vertices and two slots at 6, it
  // draws 0 to 6, skips the empty stretch between the slots, then draws 6 to 12. Slots must come
  // in ascending vertex order to keep their place.
  auto drawUpTo = [&](std::size_t to) {
    if (to <= from) return;
    prepare(screen);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(from), static_cast<GLsizei>(to - from));
    ++calls;
    from = to;
  };
  if (drawModel)
    for (const UiModelSlot& slot : batch.models()) {
      drawUpTo(slot.vertex);
      calls += drawModel(slot);
    }
  drawUpTo(v.size());
  // Depth testing and culling are not turned on again here; a later pass that needs them must
  // enable them.
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  return calls;
}

}  // namespace sky
