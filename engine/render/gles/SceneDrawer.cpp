/*
 * Draws a gathered DrawList as instanced meshes, with the sky behind them and glowing quads over
 * them. Each primitive has one mesh and one growing instance buffer, which the shadow, opaque and
 * translucent draws share, so an upload overwrites what the previous one left. When a shadow map
 * is wanted, drawShadowMap must run just before draw with the same list: it sets opaqueUploaded_,
 * and draw then reuses the opaque instances and clears the flag. Within draw the order is sky,
 * opaque shapes, figures, blobs, translucent shapes and glow, since the later ones blend over what
 * is there.
 */
#include "engine/render/gles/SceneDrawer.h"

#include <cstddef>
#include <string>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/render/gles/FigureDrawer.h"
#include "engine/render/ShadowBox.h"
#include "engine/render/gles/GlProgram.h"
#include "engine/render/gles/ShaderPrelude.h"
#include "engine/render/gles/ShadowPass.h"
#include "engine/render/gles/SurfaceShader.h"

namespace sky {

namespace {

// Light and air: one sun, a sky that fades to a hazy horizon, fog of that horizon colour.
const glm::vec3 kHorizon{0.78f, 0.86f, 0.93f};
const glm::vec3 kZenith{0.25f, 0.47f, 0.82f};
constexpr float kFogDensity = 0.0028f;

// The normal goes through the inverse transpose, which keeps it perpendicular to the surface when
// an object is scaled unevenly. The lengths of the matrix columns are the object's size: with
// columns 4, 3 and 0.5 long, a vertex at 0.5 on each axis gets vLocal (2, 1.5, 0.25).
const char* kLitVertex = R"(
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vWorld;
out vec3 vShadow;
out vec3 vNormal;
out vec3 vLocal;      // position in the object's own axes, in metres
out vec3 vLocalNormal;
// One object's size and surface, the same at every vertex: flat, so interpolation cannot round
// them apart across a face (a wall a whole number of half-bays wide then flips its bay count
// from pixel to pixel).
flat out vec3 vSize;
out vec4 vColour;
flat out vec4 vSurface;
void main() {
  mat4 model = instanceModel();
  vec4 world = model * vec4(aPosition, 1.0);
  mat3 m = mat3(model);
  vWorld = world.xyz;
  vNormal = normalize(transpose(inverse(m)) * aNormal);
  vSize = vec3(length(m[0]), length(m[1]), length(m[2]));
  vLocal = aPosition * vSize;
  vLocalNormal = aNormal;
  vColour = aColour;
  vSurface = aSurface;
  // Looked up a little off the surface along its normal, so a face does not shadow itself.
  vShadow = (uShadowMatrix * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0)).xyz;
  gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalNormal;
flat in vec3 vSize;
in vec4 vColour;
flat in vec4 vSurface;
in vec3 vShadow;
uniform float uShadowTexel;  // one texel of the map, in its coordinates
uniform vec3 uHorizon;
out vec4 outColour;
)";

// After the surfaces' functions (SurfaceShader), which read the inputs above.
const char* kLitMain = R"(
// How much sun reaches the point: five filtered taps of the map for a soft edge, fading to full
// sun towards the map's border so its end is never seen as a line.
float sunlight() {
  float reach = shadowReach(vShadow);
  if (reach <= 0.0) return 1.0;
  float d = uShadowTexel * 1.25;
  float lit = texture(uShadowMap, vShadow) * 0.2;
  lit += texture(uShadowMap, vShadow + vec3(d, d, 0.0)) * 0.2;
  lit += texture(uShadowMap, vShadow + vec3(-d, d, 0.0)) * 0.2;
  lit += texture(uShadowMap, vShadow + vec3(d, -d, 0.0)) * 0.2;
  lit += texture(uShadowMap, vShadow + vec3(-d, -d, 0.0)) * 0.2;
  return mix(1.0, lit, reach);
}

void main() {
  vec3 albedo = vColour.rgb;
  float glow = vSurface.y;
  float alpha = vColour.a;
  int pattern = int(vSurface.x + 0.5);
  if (pattern == 3) {  // blob shadow: a soft dark disc
    float r = length(vLocal.xz / max(vSize.xz, vec2(0.001))) * 2.0;
    outColour = vec4(0.0, 0.0, 0.0, alpha * smoothstep(1.0, 0.3, r));
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  Surface surface = surfaceOf(pattern, Surface(albedo, glow, n, 0.0));
  albedo = surface.albedo;
  glow = surface.glow;
  n = surface.normal;
  float diffuse = max(dot(n, uSun), 0.0);
  diffuse *= sunlight();
  vec3 ambient = ambientLight(n);
  vec3 colour = albedo * (ambient + diffuse * kSunColour * kSunStrength);
  colour = mix(colour, albedo, glow);
  // The glint only where the sun reaches.
  colour += surface.shine * min(diffuse * 3.0, 1.0) * pow(max(dot(reflect(-uSun, n), normalize(uEye - vWorld)), 0.0), 90.0) * vec3(1.0, 0.92, 0.75);
  float fog = fogAt(vWorld);
  colour = mix(colour, uHorizon, fog * (1.0 - glow * 0.6));
  outColour = vec4(colour, alpha);
}
)";

// One triangle covers the screen without a vertex buffer: gl_VertexID 0, 1 and 2 give (-1, -1),
// (3, -1) and (-1, 3), and the part outside the -1..1 square is clipped away.
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

const char* kGlowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aCover;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColour;
out float vCover;
void main() {
  vCorner = aCorner;
  vColour = aColour;
  vCover = aCover;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kGlowFragment = R"(
in vec2 vCorner;
in vec4 vColour;
in float vCover;
uniform float uSmoke;  // 1: smoke, which covers what is behind; 0: light, added to it
out vec4 outColour;
void main() {
  float r = length(vCorner);
  float a = smoothstep(1.0, 0.0, r);
  if (uSmoke > 0.5) {
    // A soft puff, a little lighter on top where the sky lights it.
    float cover = a * a * vColour.a;
    outColour = vec4(vColour.rgb * (0.8 + 0.3 * vCorner.y) * cover, cover);
    return;
  }
  // A hot core inside the coloured glow.
  vec3 c = mix(vColour.rgb, vec3(1.0, 0.95, 0.8), smoothstep(0.35, 0.0, r) * 0.4);
  float light = a * vColour.a;
  outColour = vec4(c * light, light * vCover);
}
)";

constexpr GLuint kInstanceStride = sizeof(Instance);

}  // namespace

const SceneAir kSceneAir{kHorizon, kZenith, kFogDensity};

ShaderSources litShaderSources() {
  return {glslSource("highp", {kInstanceInput, kLitVertex}),
          glslSource("highp", {kLitFragment, kSceneLight, kShadowLookup, surfaceFunctions(), kLitMain})};
}
ShaderSources skyShaderSources() { return {glslSource("highp", {kSkyVertex}), skyFragmentSource()}; }
ShaderSources glowShaderSources() { return {glslSource("highp", {kGlowVertex}), glslSource("highp", {kGlowFragment})}; }

// Needs a current GL context. The vertex arrays record their attribute layout and buffers here
// once, so a later draw has only to bind one.
SceneDrawer::SceneDrawer()
    : lit_(std::make_unique<GlProgram>("lit", litShaderSources())),
      sky_(std::make_unique<GlProgram>("sky", skyShaderSources())),
      glow_(std::make_unique<GlProgram>("glow", glowShaderSources())),
      shadow_(std::make_unique<ShadowPass>()),
      figures_(std::make_unique<FigureDrawer>()) {
  for (std::size_t i = 0; i < meshes_.size(); ++i) {
    // The loop index stands for the primitive, here and in the lists that draw walks, so Primitive
    // has to run from 0 without gaps.
    const MeshData data = makeMesh(static_cast<Primitive>(i));
    MeshBuffers& b = meshes_[i];
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    glGenBuffers(1, &b.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &b.indices);
    // The element buffer binding is stored in the bound vertex array, so it has to happen while
    // b.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    b.indexCount = static_cast<GLsizei>(data.indices.size());
    glGenBuffers(1, &b.instances);
    // glVertexAttribPointer takes the buffer bound at that moment: attributes 0 and 1 keep the
    // mesh's vertices, and those set below read this buffer.
    glBindBuffer(GL_ARRAY_BUFFER, b.instances);
    // Six vec4 per instance at locations 2 to 7: a = 2 is location 4 at byte 32. An Instance has
    // to start with these 24 floats, in the order the shader's instance inputs expect.
    for (GLuint a = 0; a < 6; ++a) {
      glEnableVertexAttribArray(2 + a);
      glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(a * sizeof(glm::vec4))));
      glVertexAttribDivisor(2 + a, 1);
    }
  }
  glGenVertexArrays(1, &skyVao_);
  glGenVertexArrays(1, &glowVao_);
  glBindVertexArray(glowVao_);
  glGenBuffers(1, &glowBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, glowBuffer_);
  // The offsets must agree with the order in which glowQuads writes a vertex: position at float 0,
  // corner at 3, colour at 5, cover at 9.
  const GLsizei stride = kGlowFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(9 * sizeof(float)));
  glBindVertexArray(0);
}

SceneDrawer::~SceneDrawer() {
  for (auto& b : meshes_) {
    glDeleteBuffers(1, &b.vertices);
    glDeleteBuffers(1, &b.indices);
    glDeleteBuffers(1, &b.instances);
    glDeleteVertexArrays(1, &b.vao);
  }
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteBuffers(1, &glowBuffer_);
  glDeleteVertexArrays(1, &glowVao_);
}

// Fills the primitive's instance buffer from the start, with `more` right behind `instances`: 3
// opaque shapes and 2 casters take slots 0 to 2 and 3 to 4. The contents stay until the next
// upload for the same primitive.
void SceneDrawer::upload(Primitive p, const std::vector<Instance>& instances, const std::vector<Instance>* more) {
  MeshBuffers& b = meshes_[static_cast<std::size_t>(p)];
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.instances);
  const std::size_t first = instances.size() * sizeof(Instance);
  const std::size_t bytes = first + (more != nullptr ? more->size() * sizeof(Instance) : 0);
  if (bytes > b.capacity) {
    b.capacity = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  if (first > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(first), instances.data());
  if (bytes > first)
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first), static_cast<GLsizeiptr>(bytes - first), more->data());
}

// Draws the first `count` instances in the buffer, so a count below the uploaded number leaves out
// the tail. The index type has to match the 16-bit indices the constructor uploaded. Returns 1 or
// 0, to be added to the draw calls.
int SceneDrawer::drawUploaded(Primitive p, std::size_t count) {
  if (count == 0) return 0;
  const MeshBuffers& b = meshes_[static_cast<std::size_t>(p)];
  glBindVertexArray(b.vao);
  glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
  return 1;
}

int SceneDrawer::drawInstances(Primitive p, const std::vector<Instance>& instances) {
  if (instances.empty()) return 0;
  upload(p, instances);
  return drawUploaded(p, instances.size());
}

bool SceneDrawer::castsShadows() const { return shadow_->ready(); }

// Pairs casters with opaque shapes by index, so list.casters needs an entry for each entry of
// list.opaque. The next draw must be given this same list, since it draws from the buffers filled
// here.
int SceneDrawer::drawShadowMap(const DrawList& list, const ShadowBox& box) {
  int calls = 0;
  shadow_->begin(box);
  // The opaque shapes go first in each buffer, so the frame's lit draw uses them as they are.
  for (std::size_t i = 0; i < list.opaque.size(); ++i) {
    const auto p = static_cast<Primitive>(i);
    upload(p, list.opaque[i], &list.casters[i]);
    calls += drawUploaded(p, list.opaque[i].size() + list.casters[i].size());
  }
  calls += figures_->drawShadow(list, box);
  shadow_->end();
  opaqueUploaded_ = true;
  return calls;
}

// Fills `out` with smoke first, then particles and beams, and returns how many vertices are smoke,
// so drawGlow can draw the two ranges with different settings from one buffer.
std::size_t glowQuads(const DrawList& list, const View& view, std::vector<float>& out) {
  // Camera-facing quads: two triangles each, corner coordinates -1..1.
  out.clear();
  // glm indexes by column first, so these pick rows 0 and 1 of the view's rotation, which are the
  // camera's right and up axes in world space.
  const glm::vec3 camRight(view.view[0][0], view.view[1][0], view.view[2][0]);
  const glm::vec3 camUp(view.view[0][1], view.view[1][1], view.view[2][1]);
  auto corner = [&out](const glm::vec3& p, float cx, float cy, const glm::vec4& c, float cover) {
    out.insert(out.end(), {p.x, p.y, p.z, cx, cy, c.r, c.g, c.b, c.a, cover});
  };
  auto quad = [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& side, float cyA, float cyB, const glm::vec4& c,
                  float cover) {
    corner(a - side, -1, cyA, c, cover), corner(a + side, 1, cyA, c, cover), corner(b + side, 1, cyB, c, cover);
    corner(a - side, -1, cyA, c, cover), corner(b + side, 1, cyB, c, cover), corner(b - side, -1, cyB, c, cover);
  };
  auto facing = [&](const Particle& p) {
    const glm::vec3 r = camRight * (p.size * 0.5f), u = camUp * (p.size * 0.5f);
    quad(p.position - u, p.position + u, r, -1, 1, p.colour, p.cover);
  };
  // Smoke first, so the light of a fire inside it still shows.
  for (const Particle& p : list.smoke) facing(p);
  // Six vertices a puff: 3 puffs write 180 floats, which at ten floats a vertex make 18.
  const std::size_t smokeVertices = out.size() / static_cast<std::size_t>(kGlowFloats);
  for (const Particle& p : list.particles) facing(p);
  for (const Beam& b : list.beams) {
    const glm::vec3 along = b.to - b.from;
    // The cross product is perpendicular to both the beam and the line of sight, which turns the
    // strip's flat side to the eye. It shrinks to nothing when the beam has no length or the eye
    // lies on its line; such a beam is skipped, as the division below would blow up.
    glm::vec3 side = glm::cross(along, b.from - view.eye);
    const float len = glm::length(side);
    if (len < 1e-6f) continue;
    // Brings side to half the width: width 0.2 and len 4 give a factor of 0.025 and so a length of
    // 0.1.
    side *= b.width * 0.5f / len;
    quad(b.from, b.to, side, 0, 0, b.colour, 0.0f);
  }
  return smokeVertices;
}

int SceneDrawer::drawGlow(const DrawList& list, const View& view) {
  if (list.particles.empty() && list.beams.empty() && list.smoke.empty()) return 0;
  const auto smokeVertices = static_cast<GLsizei>(glowQuads(list, view, glowVertices_));
  glBindVertexArray(glowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, glowBuffer_);
  uploadToArrayBuffer(glowVertices_.data(), glowVertices_.size() * sizeof(float), glowCapacity_);
  glow_->use();
  const glm::mat4 vp = view.projection * view.view;
  glUniformMatrix4fv(glow_->uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(vp));
  glEnable(GL_BLEND);
  // Premultiplied: smoke's alpha covers; light is added, a flame's with a little cover.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Depth is still tested, so solid things hide the glow, but none is written, so one quad cannot
  // cut out another behind it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  int calls = 0;
  const auto vertices = static_cast<GLsizei>(glowVertices_.size() / kGlowFloats);
  if (smokeVertices > 0) {
    glUniform1f(glow_->uniform("uSmoke"), 1.0f);
    glDrawArrays(GL_TRIANGLES, 0, smokeVertices);
    ++calls;
  }
  if (vertices > smokeVertices) {
    glUniform1f(glow_->uniform("uSmoke"), 0.0f);
    glDrawArrays(GL_TRIANGLES, smokeVertices, vertices - smokeVertices);
    ++calls;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return calls;
}

int SceneDrawer::draw(const DrawList& list, const View& view, const ShadowBox* shadow) {
  int calls = 0;
  const glm::mat4 vp = view.projection * view.view;

  // The sky: behind everything, so drawn without depth writes. Its triangle winds the other
  // way from the scene's, and a frame with no UI leaves culling on from the last one.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  sky_->use();
  // Dropping the translation leaves only the directions of view, so the sky stays put however far
  // the camera moves.
  glm::mat4 rotationOnly = view.view;
  rotationOnly[3] = glm::vec4(0, 0, 0, 1);
  glUniformMatrix4fv(sky_->uniform("uInverseViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(glm::inverse(view.projection * rotationOnly)));
  glUniform3fv(sky_->uniform("uSun"), 1, glm::value_ptr(kSunDirection));
  glUniform3fv(sky_->uniform("uHorizon"), 1, glm::value_ptr(kHorizon));
  glUniform3fv(sky_->uniform("uZenith"), 1, glm::value_ptr(kZenith));
  glUniform1f(sky_->uniform("uTime"), static_cast<float>(list.time));
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++calls;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  // The view is left-handed (+Z forward, +X right), which mirrors the winding on screen.
  glFrontFace(GL_CW);
  const SceneLight light{kSunDirection, kHorizon, kFogDensity, shadow, 1};
  lit_->use();
  glUniformMatrix4fv(lit_->uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(vp));
  setSceneLight(*lit_, view.eye, light);
  glUniform1f(lit_->uniform("uTime"), static_cast<float>(list.time));
  // The map stays bound without a box (a model preview), its strength then 0.
  shadow_->bindMap(GL_TEXTURE0 + light.shadowMapUnit);
  setShadowLookup(*lit_, light);
  if (shadow != nullptr) {
    glUniform1f(lit_->uniform("uShadowTexel"), 1.0f / ShadowPass::kMapSize);
    glUniform1f(lit_->uniform("uShadowNormalOffset"), shadow->texel * 1.5f);
  }
  // Taking and clearing the flag at once lets the upload serve a single draw: a model preview
  // drawn next has another list and has to upload its own.
  const bool uploaded = std::exchange(opaqueUploaded_, false);
  for (std::size_t i = 0; i < list.opaque.size(); ++i) {
    const auto p = static_cast<Primitive>(i);
    // Planes are seen from both sides (a sign, a panel).
    if (p == Primitive::Plane) glDisable(GL_CULL_FACE);
    // After a shadow pass the casters lie behind the opaque instances; counting the opaque ones
    // alone keeps them out of the picture.
    calls += uploaded ? drawUploaded(p, list.opaque[i].size()) : drawInstances(p, list.opaque[i]);
    glEnable(GL_CULL_FACE);
  }
  if (!list.figures.empty()) {
    calls += figures_->draw(list, view, light);
    lit_->use();
  }

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended shapes are tested against the depth of the solid ones but write none themselves, so
  // they do not hide what is drawn after them.
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls the discs slightly towards the viewer in depth, so they win over the surface they lie on
  // instead of flickering with it.
  glPolygonOffset(-1.0f, -4.0f);
  calls += drawInstances(Primitive::Disc, list.blobs);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // These uploads overwrite the opaque instances, so they have to follow the opaque draws. Shapes
  // go by primitive, in list order, with no sorting by distance here.
  for (std::size_t i = 0; i < list.translucent.size(); ++i) calls += drawInstances(static_cast<Primitive>(i), list.translucent[i]);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  // When there was something to draw, this leaves depth writes on and both blending and culling
  // off.
  calls += drawGlow(list, view);
  glBindVertexArray(0);
  return calls;
}

}  // namespace sky
