/*
 * Copies the renderer's last frame into plain vectors and replays it with raw GL calls, counting
 * draws and uploaded instances. The data goes one way: capture fills a BareFrame, and draw reads
 * it as often as wanted without changing it. The constructor builds the vertex arrays, buffers and
 * glyph texture once; draw then only refills the instance, glow and UI buffers. The passes share
 * GL state and one instance buffer per shape, so their order matters: each pass relies on the
 * program, blend, depth and cull settings left before it, and an upload overwrites what the buffer
 * held.
 */
#include "bench/support/BareFrame.h"

#include <cstdint>

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/render/FontAtlas.h"
#include "engine/render/gles/FigureDrawer.h"
#include "engine/render/gles/GlProgram.h"
#include "engine/render/gles/Renderer.h"
#include "engine/render/gles/SceneDrawer.h"
#include "engine/render/gles/ShaderPrelude.h"
#include "engine/render/gles/ShadowPass.h"
#include "engine/render/gles/UiDrawer.h"

namespace sky {

namespace {

// Describes one float attribute of the vertex array and array buffer bound at the time of the
// call, so both must be bound first. With a buffer bound, GL reads the pointer argument as a byte
// offset into it.
void attribute(GLuint at, GLint size, GLsizei stride, std::size_t offset) {
  glEnableVertexAttribArray(at);
  glVertexAttribPointer(at, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
}

// glUniform calls act on the program in use, so p must be in use already. No transpose is asked
// for, as glm stores matrices by column, the way GL expects.
void setMatrix(const GlProgram& p, const char* name, const glm::mat4& m) {
  glUniformMatrix4fv(p.uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace

BareFrame BareFrame::capture(const Renderer& renderer) {
  const DrawnFrame d = renderer.drawn();
  BareFrame f;
  f.view = d.view;
  f.shadow = d.shadow;
  f.size = d.size;
  f.ui = d.ui.vertices();
  // Without a view there is no scene to copy: the lists stay empty, and size and ui, set above,
  // are all that draw needs.
  if (!d.view) return f;
  const DrawList& l = d.scene;
  f.opaque = l.opaque;
  f.translucent = l.translucent;
  f.casters = l.casters;
  f.blobs = l.blobs;
  f.figures = l.figures;
  f.time = l.time;
  f.smokeVertices = glowQuads(l, *d.view, f.glow);
  return f;
}

// The programs are built before the body makes any buffer, so a shader that throws here leaves
// none of those raw GL names behind.
BareDrawer::BareDrawer()
    : lit_(std::make_unique<GlProgram>("bare lit", litShaderSources())),
      sky_(std::make_unique<GlProgram>("bare sky", skyShaderSources())),
      glow_(std::make_unique<GlProgram>("bare glow", glowShaderSources())),
      figure_(std::make_unique<GlProgram>("bare figure", figureShaderSources())),
      figureDepth_(std::make_unique<GlProgram>("bare figure depth", figureDepthShaderSources())),
      ui_(std::make_unique<GlProgram>("bare ui", uiShaderSources())),
      shadowMap_(std::make_unique<ShadowPass>()) {
  // The index in shapes_ is the Primitive's value. The frame's lists are indexed the same way, and
  // draw finds the disc by it.
  for (std::size_t i = 0; i < shapes_.size(); ++i) {
    const MeshData mesh = makeMesh(static_cast<Primitive>(i));
    Buffers& b = shapes_[i];
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    b.vertices = makeStaticBuffer(GL_ARRAY_BUFFER, mesh.vertices.data(), mesh.vertices.size() * sizeof(MeshVertex));
    attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    // The vertex array records the index buffer bound while it is itself bound, so this must come
    // before the next vertex array is bound. Indices are 16-bit, which the draws'
    // GL_UNSIGNED_SHORT has to match.
    b.indices = makeStaticBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.data(), mesh.indices.size() * sizeof(std::uint16_t));
    b.indexCount = static_cast<GLsizei>(mesh.indices.size());
    // Only a name so far: the storage comes with the first upload, as capacity starts at 0.
    glGenBuffers(1, &b.instances);
    glBindBuffer(GL_ARRAY_BUFFER, b.instances);
    // The instance: the model matrix's four columns, the colour, the surface.
    for (GLuint a = 0; a < 6; ++a) {
      // Locations 2 to 7, each a vec4 at the next 16 bytes, so Instance must begin with six vec4s
      // in this order. The divisor of 1 moves them on once per instance instead of once per
      // vertex.
      attribute(2 + a, 4, sizeof(Instance), a * sizeof(glm::vec4));
      glVertexAttribDivisor(2 + a, 1);
    }
  }
  // Figures get no instance buffer: their bones and palette go in as uniforms, one draw for each
  // figure.
  for (std::size_t i = 0; i < figureMeshes_.size(); ++i) {
    const FigureMeshData& mesh = figureMesh(i);
    Buffers& b = figureMeshes_[i];
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    b.vertices = makeStaticBuffer(GL_ARRAY_BUFFER, mesh.vertices.data(), mesh.vertices.size() * sizeof(SkinnedVertex));
    attribute(0, 3, sizeof(SkinnedVertex), offsetof(SkinnedVertex, position));
    attribute(1, 3, sizeof(SkinnedVertex), offsetof(SkinnedVertex, normal));
    attribute(2, 3, sizeof(SkinnedVertex), offsetof(SkinnedVertex, skin));
    attribute(3, 2, sizeof(SkinnedVertex), offsetof(SkinnedVertex, paint));
    b.indices = makeStaticBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.data(), mesh.indices.size() * sizeof(std::uint16_t));
    b.indexCount = static_cast<GLsizei>(mesh.indices.size());
  }
  // Left without attributes: the sky's three vertices read nothing from a buffer.
  glGenVertexArrays(1, &skyVao_);

  glGenVertexArrays(1, &glowVao_);
  glBindVertexArray(glowVao_);
  glGenBuffers(1, &glowBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, glowBuffer_);
  // The four attributes take 3 + 2 + 4 + 1 = 10 floats, so the last one starts at float 9. The
  // order must match what glowQuads writes.
  constexpr GLsizei glowStride = kGlowFloats * sizeof(float);
  attribute(0, 3, glowStride, 0);                  // position
  attribute(1, 2, glowStride, 3 * sizeof(float));  // corner
  attribute(2, 4, glowStride, 5 * sizeof(float));  // colour
  attribute(3, 1, glowStride, 9 * sizeof(float));  // cover

  glGenVertexArrays(1, &uiVao_);
  glBindVertexArray(uiVao_);
  glGenBuffers(1, &uiBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  attribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
  attribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
  attribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, colour));
  attribute(3, 2, sizeof(UiVertex), offsetof(UiVertex, local));
  attribute(4, 2, sizeof(UiVertex), offsetof(UiVertex, half));
  attribute(5, 2, sizeof(UiVertex), offsetof(UiVertex, radius));  // radius and shape side by side
  glBindVertexArray(0);

  atlas_ = makeGlyphTexture(FontAtlas(FontAtlas::defaultFont()));
}

// Needs the context still current, also for the programs and the shadow pass, which go after this
// body. The figures' instances name is 0, which glDeleteBuffers ignores.
BareDrawer::~BareDrawer() {
  const auto release = [](Buffers& b) {
    const GLuint buffers[] = {b.vertices, b.indices, b.instances};
    glDeleteBuffers(3, buffers);
    glDeleteVertexArrays(1, &b.vao);
  };
  for (Buffers& b : shapes_) release(b);
  for (Buffers& b : figureMeshes_) release(b);
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteBuffers(1, &glowBuffer_);
  glDeleteVertexArrays(1, &glowVao_);
  glDeleteBuffers(1, &uiBuffer_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteTextures(1, &atlas_);
}

// Writes first and then more, end to end from the start of b's instance buffer, and returns how
// many instances that makes. The order lets a later draw take first alone by passing a smaller
// count. With nothing to write, the buffer keeps its old contents, so callers must draw with the
// matching count of 0.
std::size_t BareDrawer::upload(Buffers& b, const std::vector<Instance>& first, const std::vector<Instance>* more) {
  const std::size_t count = first.size() + (more != nullptr ? more->size() : 0);
  if (count == 0) return 0;
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.instances);
  const std::size_t bytes = count * sizeof(Instance), firstBytes = first.size() * sizeof(Instance);
  // Capacity is in bytes and grows to twice the need: 1,000 bytes wanted with 800 held allocates
  // 2,000. The new storage is empty, which does no harm because both parts are written again
  // below.
  if (bytes > b.capacity) {
    b.capacity = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  if (firstBytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(firstBytes), first.data());
  if (bytes > firstBytes)
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(firstBytes), static_cast<GLsizeiptr>(bytes - firstBytes),
                    more->data());
  return count;
}

// Draws the first count instances in the buffer and returns the number of GL draws made, 0 or 1,
// for the caller to add up.
int BareDrawer::drawShapes(const Buffers& b, std::size_t count) {
  if (count == 0) return 0;
  glBindVertexArray(b.vao);
  glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
  return 1;
}

// The program must be in use already, since the uniforms go to the current one. A negative palette
// location means the program has no such uniform, and the upload is skipped.
int BareDrawer::drawFigures(const GlProgram& program, const std::vector<FigureInstance>& figures) {
  const GLint bones = program.uniform("uBones"), palette = program.uniform("uPalette");
  for (const FigureInstance& f : figures) {
    const Buffers& b = figureMeshes_[f.mesh];
    glBindVertexArray(b.vao);
    glUniformMatrix4fv(bones, static_cast<GLsizei>(kBones), GL_FALSE, glm::value_ptr(f.bones[0]));
    if (palette >= 0) glUniform4fv(palette, static_cast<GLsizei>(kPaints), glm::value_ptr(f.palette[0]));
    glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_SHORT, nullptr, 1);
  }
  return static_cast<int>(figures.size());
}

BareCounts BareDrawer::draw(const BareFrame& f) {
  BareCounts n;
  // A shadow box counts only together with a view. The pointer leads into f, so it holds for this
  // call only.
  const ShadowBox* shadow = f.view && f.shadow ? &*f.shadow : nullptr;
  if (shadow != nullptr) {
    // Every opaque shape and caster into the sun's map (its target and depth program are the
    // renderer's ShadowPass); the lit pass then draws the first part of each buffer again.
    shadowMap_->begin(*shadow);  // the map as target and the shapes' depth program
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
      // With 3 opaque instances and 2 casters, 5 are uploaded, counted and drawn here; the lit
      // pass then draws the first 3 without another upload.
      const std::size_t count = upload(shapes_[i], f.opaque[i], &f.casters[i]);
      n.instances += count;
      n.drawCalls += drawShapes(shapes_[i], count);
    }
    if (!f.figures.empty()) {
      figureDepth_->use();
      setMatrix(*figureDepth_, "uLightViewProjection", shadow->viewProjection);
      // Figures are drawn again in the lit pass, so with a shadow 4 figures make 8 draw calls.
      n.drawCalls += drawFigures(*figureDepth_, f.figures);
    }
    shadowMap_->end();
  }

  glViewport(0, 0, f.size.x, f.size.y);
  // glClear obeys the depth mask, so with writes off the old depth would stay.
  glDepthMask(GL_TRUE);
  glClearColor(0.04f, 0.05f, 0.1f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (f.view) {
    const View& view = *f.view;
    const glm::mat4 vp = view.projection * view.view;
    const auto time = static_cast<float>(f.time);
    // With the depth test off nothing is written to depth either, so the sky stays behind all that
    // follows.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_->use();
    glm::mat4 rotationOnly = view.view;
    // Dropping the translation leaves only the camera's turning, so the sky does not shift as the
    // eye moves.
    rotationOnly[3] = glm::vec4(0, 0, 0, 1);
    setMatrix(*sky_, "uInverseViewProjection", glm::inverse(view.projection * rotationOnly));
    glUniform3fv(sky_->uniform("uSun"), 1, glm::value_ptr(kSunDirection));
    glUniform3fv(sky_->uniform("uHorizon"), 1, glm::value_ptr(kSceneAir.horizon));
    glUniform3fv(sky_->uniform("uZenith"), 1, glm::value_ptr(kSceneAir.zenith));
    glUniform1f(sky_->uniform("uTime"), time);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++n.drawCalls;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    const SceneLight light{kSunDirection, kSceneAir.horizon, kSceneAir.fogDensity, shadow, 1};
    lit_->use();
    setMatrix(*lit_, "uViewProjection", vp);
    setSceneLight(*lit_, view.eye, light);
    glUniform1f(lit_->uniform("uTime"), time);
    shadowMap_->bindMap(GL_TEXTURE0 + light.shadowMapUnit);
    setShadowLookup(*lit_, light);
    if (shadow != nullptr) {
      glUniform1f(lit_->uniform("uShadowTexel"), 1.0f / ShadowPass::kMapSize);
      glUniform1f(lit_->uniform("uShadowNormalOffset"), shadow->texel * 1.5f);
    }
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
      // Without a shadow pass nothing has been uploaded yet, so it happens here. Either way opaque
      // instances are counted once.
      if (shadow == nullptr) n.instances += upload(shapes_[i], f.opaque[i]);
      // Planes are seen from both sides.
      if (static_cast<Primitive>(i) == Primitive::Plane) glDisable(GL_CULL_FACE);
      n.drawCalls += drawShapes(shapes_[i], f.opaque[i].size());
      glEnable(GL_CULL_FACE);
    }
    if (!f.figures.empty()) {
      figure_->use();
      setMatrix(*figure_, "uViewProjection", vp);
      setSceneLight(*figure_, view.eye, light);
      setShadowLookup(*figure_, light);
      n.drawCalls += drawFigures(*figure_, f.figures);
      // The blobs and see-through shapes below are drawn with the lit program, which the figures
      // replaced.
      lit_->use();
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through things are tested against depth but do not write it, so they cannot hide one
    // another.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the discs slightly towards the eye in depth, so they win against the surface they lie
    // on instead of flickering with it.
    glPolygonOffset(-1.0f, -4.0f);
    Buffers& disc = shapes_[static_cast<std::size_t>(Primitive::Disc)];
    // Overwrites the disc's opaque instances, which is fine only because the lit loop has drawn
    // them. The loop below overwrites each buffer in the same way, so every upload is drawn at
    // once.
    n.instances += upload(disc, f.blobs);
    n.drawCalls += drawShapes(disc, f.blobs.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
      n.instances += upload(shapes_[i], f.translucent[i]);
      n.drawCalls += drawShapes(shapes_[i], f.translucent[i].size());
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    if (!f.glow.empty()) {
      glBindVertexArray(glowVao_);
      // A vertex array does not remember the array buffer binding, so it is bound again for the
      // upload.
      glBindBuffer(GL_ARRAY_BUFFER, glowBuffer_);
      uploadToArrayBuffer(f.glow.data(), f.glow.size() * sizeof(float), glowCapacity_);
      glow_->use();
      setMatrix(*glow_, "uViewProjection", vp);
      glEnable(GL_BLEND);
      // The source colour is added as it is and alpha only dims what lies behind: alpha 0 purely
      // adds light, alpha 1 replaces.
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      // Smoke comes first in the buffer. At 10 floats a vertex, 600 floats are 60 vertices; with
      // 24 of smoke, the first draw takes 0 to 23 and the second the 36 from 24 on.
      const auto smoke = static_cast<GLsizei>(f.smokeVertices);
      const auto vertices = static_cast<GLsizei>(f.glow.size() / kGlowFloats);
      if (smoke > 0) {
        glUniform1f(glow_->uniform("uSmoke"), 1.0f);
        glDrawArrays(GL_TRIANGLES, 0, smoke);
        ++n.drawCalls;
      }
      if (vertices > smoke) {
        glUniform1f(glow_->uniform("uSmoke"), 0.0f);
        glDrawArrays(GL_TRIANGLES, smoke, vertices - smoke);
        ++n.drawCalls;
      }
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
  }

  // Outside the view check, so the UI is drawn over the cleared screen even when there is no
  // scene.
  if (!f.ui.empty()) {
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    uploadToArrayBuffer(f.ui.data(), f.ui.size() * sizeof(UiVertex), uiCapacity_);
    ui_->use();
    glUniform2f(ui_->uniform("uScreen"), static_cast<float>(f.size.x), static_cast<float>(f.size.y));
    glUniform1i(ui_->uniform("uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets factors of its own so that it adds up as coverage: 0.5 over an opaque 1 gives 0.5
    // + 0.5 = 1, where the colour's factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(f.ui.size()));
    ++n.drawCalls;
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  return n;
}

}  // namespace sky
