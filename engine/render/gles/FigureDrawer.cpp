/*
 * Draws figures as skinned meshes, once into the sun's shadow map and once lit. Both passes put
 * the same skinning text in their vertex shaders, so a shadow has the pose of its figure.
 * drawShadow() and draw() each put their program in use and set what the whole pass shares, then
 * drawWith() sets bones and palette and issues one call per figure. Mesh buffers are made on first
 * use by either pass and kept until the drawer goes.
 */
#include "engine/render/gles/FigureDrawer.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/ShadowBox.h"
#include "engine/render/gles/GlProgram.h"
#include "engine/render/gles/ShaderPrelude.h"
#include "engine/render/gles/ShadowPass.h"

namespace sky {

// aSkin holds two bone indices and the weight of the first; the second bone gets the rest, so the
// weights add up to 1. Indices arrive as floats, and adding 0.5 before the cut to int rounds them:
// 6.9999 becomes 7, not 6. aPaint is a palette index and a factor on that colour.
const char* const kFigureSkinning = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aSkin;
layout(location = 3) in vec2 aPaint;
uniform mat4 uBones[21];
uniform vec4 uPalette[10];
mat4 skinMatrix() {
  return uBones[int(aSkin.x + 0.5)] * aSkin.z + uBones[int(aSkin.y + 0.5)] * (1.0 - aSkin.z);
}
vec4 skinnedPosition() { return skinMatrix() * vec4(aPosition, 1.0); }
vec3 skinnedNormal() { return normalize(mat3(skinMatrix()) * aNormal); }
vec3 paintColour() { return uPalette[int(aPaint.x + 0.5)].rgb * aPaint.y; }
)";

namespace {

static_assert(kBones == 21 && kPaints == 10, "kFigureSkinning's array sizes follow the rig and the palette");

// Per pixel only the sun's shadow (one filtered tap, fading out towards the map's edge) and the
// fog are left to do.
const std::string kFigureFragment = glslSource("mediump", {kShadowLookup, R"(
in vec3 vShaded;
in vec3 vSunlit;
in vec3 vShadow;
in float vFog;
uniform vec3 uHorizon;
out vec4 outColour;
void main() {
  float reach = shadowReach(vShadow);
  float sun = reach > 0.0 ? mix(1.0, texture(uShadowMap, vShadow), reach) : 1.0;
  outColour = vec4(mix(vShaded + vSunlit * sun, uHorizon, vFog), 1.0);
}
)"});

// Lit per vertex (a figure's mesh is fine enough, and a phone has many pixels to fill): the sun,
// sky and ground ambient, a little light on the rim so a figure stands out from the street, and
// the distance fog the rest of the scene fades into.
const std::string kFigureVertex = glslSource("highp", {kFigureSkinning, kSceneLight, R"(
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vShaded;
out vec3 vSunlit;
out vec3 vShadow;
out float vFog;
void main() {
  vec4 world = skinnedPosition();
  vec3 n = skinnedNormal();
  vec3 ambient = ambientLight(n);
  vec3 sunlight = kSunColour * (kSunStrength * max(dot(n, uSun), 0.0));
  float rim = 0.25 * pow(1.0 - max(dot(n, normalize(uEye - world.xyz)), 0.0), 3.0);
  vShaded = paintColour() * ambient + (ambient + 0.2) * rim;
  vSunlit = paintColour() * sunlight;
  // Looked up a little off the body, so it does not shadow itself.
  vShadow = (uShadowMatrix * vec4(world.xyz + n * 0.06, 1.0)).xyz;
  vFog = fogAt(world.xyz);
  gl_Position = uViewProjection * world;
}
)"});

// Only the position matters here, so neither the normal nor the paint is worked out.
const std::string kDepthVertex = glslSource("highp", {kFigureSkinning, R"(
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * skinnedPosition(); }
)"});

}  // namespace

ShaderSources figureShaderSources() { return {kFigureVertex, kFigureFragment}; }
ShaderSources figureDepthShaderSources() { return {kDepthVertex, ShadowPass::depthFragment()}; }

FigureDrawer::FigureDrawer()
    : lit_(std::make_unique<GlProgram>("figure", figureShaderSources())),
      depth_(std::make_unique<GlProgram>("figure depth", figureDepthShaderSources())) {}

// Needs the GL context the buffers were made in to be current. A vao of 0 marks a mesh that was
// never drawn and has nothing to delete.
FigureDrawer::~FigureDrawer() {
  for (auto& b : meshes_) {
    if (b.vao == 0) continue;
    glDeleteBuffers(1, &b.vertices);
    glDeleteBuffers(1, &b.indices);
    glDeleteVertexArrays(1, &b.vao);
  }
}

// A vao other than 0 means the mesh is already uploaded. Leaves no vertex array bound when it
// builds one, so the caller binds the result itself.
const FigureDrawer::MeshBuffers& FigureDrawer::mesh(std::size_t i) {
  MeshBuffers& b = meshes_[i];
  if (b.vao != 0) return b;
  const FigureMeshData& data = figureMesh(i);
  glGenVertexArrays(1, &b.vao);
  // Bound before the buffers are made, because the vertex array records the index buffer bound
  // while it is current. The vertex buffer must likewise be bound before the attribute pointers
  // are set, as each pointer takes the buffer of that moment.
  glBindVertexArray(b.vao);
  b.vertices = makeStaticBuffer(GL_ARRAY_BUFFER, data.vertices.data(), data.vertices.size() * sizeof(SkinnedVertex));
  const auto attribute = [](GLuint at, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, size, GL_FLOAT, GL_FALSE, sizeof(SkinnedVertex),
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
  };
  // The locations and sizes follow the layout lines in kFigureSkinning; change both together.
  attribute(0, 3, offsetof(SkinnedVertex, position));
  attribute(1, 3, offsetof(SkinnedVertex, normal));
  attribute(2, 3, offsetof(SkinnedVertex, skin));
  attribute(3, 2, offsetof(SkinnedVertex, paint));
  b.indices = makeStaticBuffer(GL_ELEMENT_ARRAY_BUFFER, data.indices.data(), data.indices.size() * sizeof(std::uint16_t));
  b.indexCount = static_cast<GLsizei>(data.indices.size());
  glBindVertexArray(0);
  return b;
}

// The program must already be in use, since glUniform calls write to the current one. Returns the
// number of draw calls made.
int FigureDrawer::drawWith(const GlProgram& program, const DrawList& list) {
  if (list.figures.empty()) return 0;
  const GLint bones = program.uniform("uBones");
  const GLint palette = program.uniform("uPalette");
  int calls = 0;
  for (const FigureInstance& f : list.figures) {
    const MeshBuffers& b = mesh(f.mesh);
    glBindVertexArray(b.vao);
    glUniformMatrix4fv(bones, static_cast<GLsizei>(kBones), GL_FALSE, glm::value_ptr(f.bones[0]));
    // The depth shader never calls paintColour(), so its palette uniform can be dropped by the
    // GLSL compiler and then has location -1.
    if (palette >= 0) glUniform4fv(palette, static_cast<GLsizei>(kPaints), glm::value_ptr(f.palette[0]));
    glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_SHORT, nullptr, 1);
    ++calls;
  }
  glBindVertexArray(0);
  return calls;
}

// Sets no render target: the shadow map must already be bound for drawing. With no figures it
// returns before touching any GL state.
int FigureDrawer::drawShadow(const DrawList& list, const ShadowBox& box) {
  if (list.figures.empty()) return 0;
  depth_->use();
  glUniformMatrix4fv(depth_->uniform("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(box.viewProjection));
  return drawWith(*depth_, list);
}

int FigureDrawer::draw(const DrawList& list, const View& view, const SceneLight& light) {
  if (list.figures.empty()) return 0;
  lit_->use();
  // The view applies first, then the projection.
  const glm::mat4 vp = view.projection * view.view;
  glUniformMatrix4fv(lit_->uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(vp));
  setSceneLight(*lit_, view.eye, light);
  // The map is on the unit the scene's lit pass bound it to.
  setShadowLookup(*lit_, light);
  return drawWith(*lit_, list);
}

}  // namespace sky
