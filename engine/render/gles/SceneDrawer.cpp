#include "engine/render/gles/SceneDrawer.h"

#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/render/gles/FigureDrawer.h"
#include "engine/render/gles/GlProgram.h"

namespace sky {

namespace {

// Light and air: one sun, a sky that fades to a hazy horizon, fog of that horizon colour.
const glm::vec3 kSunDirection = glm::normalize(glm::vec3(-0.45f, 0.8f, -0.35f));  // towards the sun
const glm::vec3 kHorizon{0.78f, 0.86f, 0.93f};
const glm::vec3 kZenith{0.25f, 0.47f, 0.82f};
constexpr float kFogDensity = 0.0028f;

const char* kLitVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
layout(location = 7) in vec4 aSurface;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;      // position in the object's own axes, in metres
out vec3 vLocalNormal;
out vec3 vSize;
out vec4 vColour;
out vec4 vSurface;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  mat3 m = mat3(model);
  vWorld = world.xyz;
  vNormal = normalize(transpose(inverse(m)) * aNormal);
  vSize = vec3(length(m[0]), length(m[1]), length(m[2]));
  vLocal = aPosition * vSize;
  vLocalNormal = aNormal;
  vColour = aColour;
  vSurface = aSurface;
  gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec3 vSize;
in vec4 vColour;
in vec4 vSurface;
uniform vec3 uEye;
uniform vec3 uSun;
uniform vec3 uHorizon;
uniform float uFogDensity;
out vec4 outColour;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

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
  if (pattern == 1 && abs(vLocalNormal.y) < 0.5) {  // windows on the walls
    float along = abs(vLocalNormal.x) > 0.5 ? vLocal.z : vLocal.x;
    float up = vLocal.y + vSize.y * 0.5;
    vec2 cell = vec2(along / 3.2, up / 3.6);
    vec2 f = fract(cell);
    if (up > 2.5 && up < vSize.y - 1.0 && f.x > 0.22 && f.x < 0.78 && f.y > 0.3 && f.y < 0.8) {
      float lit = step(0.62, hash(floor(cell) + vec2(floor(vLocalNormal.x * 3.0), floor(vLocalNormal.z * 5.0))));
      albedo = mix(vec3(0.16, 0.22, 0.32), vec3(1.0, 0.86, 0.52), lit);
      glow = max(glow, lit * 0.85);
    }
  }
  if (pattern == 2) {  // lane markings along the street's X, kerb lines at its edges
    float across = vLocal.z;
    float halfWidth = vSize.z * 0.5;
    bool centre = abs(across) < 0.12 && fract(vLocal.x / 6.0) < 0.5;
    bool lanes = abs(abs(across) - halfWidth * 0.5) < 0.08 && fract(vLocal.x / 4.0) < 0.4;
    bool edge = abs(across) > halfWidth - 0.35 && abs(across) < halfWidth - 0.2;
    if (centre) albedo = vec3(0.95, 0.8, 0.2);
    else if (lanes || edge) albedo = vec3(0.9);
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float diffuse = max(dot(n, uSun), 0.0);
  vec3 ambient = mix(vec3(0.32, 0.3, 0.28), vec3(0.45, 0.52, 0.62), n.y * 0.5 + 0.5);
  vec3 colour = albedo * (ambient + diffuse * vec3(1.0, 0.96, 0.88) * 0.85);
  colour = mix(colour, albedo, glow);
  float fog = 1.0 - exp(-length(vWorld - uEye) * uFogDensity);
  colour = mix(colour, uHorizon, fog * (1.0 - glow * 0.6));
  outColour = vec4(colour, alpha);
}
)";

const char* kSkyVertex = R"(#version 300 es
precision highp float;
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uSun;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 outColour;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec4 near = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
  float h = max(dir.y, 0.0);
  vec3 colour = mix(uHorizon, uZenith, pow(h, 0.55));
  colour = mix(colour, uHorizon * 0.9, smoothstep(0.0, -0.2, dir.y));
  float sun = max(dot(dir, uSun), 0.0);
  colour += vec3(1.0, 0.9, 0.7) * (pow(sun, 400.0) * 1.5 + pow(sun, 12.0) * 0.18);
  outColour = vec4(colour, 1.0);
}
)";

const char* kGlowVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColour;
void main() {
  vCorner = aCorner;
  vColour = aColour;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kGlowFragment = R"(#version 300 es
precision highp float;
in vec2 vCorner;
in vec4 vColour;
out vec4 outColour;
void main() {
  float r = length(vCorner);
  float a = smoothstep(1.0, 0.0, r);
  // A hot core inside the coloured glow; it both lights and covers what is behind it, so a fire
  // in front of a bright wall still reads as fire.
  vec3 c = mix(vColour.rgb, vec3(1.0, 0.95, 0.8), smoothstep(0.35, 0.0, r) * 0.4);
  float cover = a * vColour.a;
  outColour = vec4(c * cover, cover * 0.6);
}
)";

constexpr GLuint kInstanceStride = sizeof(Instance);

}  // namespace

SceneDrawer::SceneDrawer()
    : lit_(std::make_unique<GlProgram>("lit", kLitVertex, kLitFragment)),
      sky_(std::make_unique<GlProgram>("sky", kSkyVertex, kSkyFragment)),
      glow_(std::make_unique<GlProgram>("glow", kGlowVertex, kGlowFragment)),
      figures_(std::make_unique<FigureDrawer>()) {
  for (std::size_t i = 0; i < meshes_.size(); ++i) {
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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    b.indexCount = static_cast<GLsizei>(data.indices.size());
    glGenBuffers(1, &b.instances);
    glBindBuffer(GL_ARRAY_BUFFER, b.instances);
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
  const GLsizei stride = 9 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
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

int SceneDrawer::drawInstances(Primitive p, const std::vector<Instance>& instances) {
  if (instances.empty()) return 0;
  MeshBuffers& b = meshes_[static_cast<std::size_t>(p)];
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.instances);
  const std::size_t bytes = instances.size() * sizeof(Instance);
  if (bytes > b.capacity) {
    b.capacity = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
  glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(instances.size()));
  return 1;
}

int SceneDrawer::drawGlow(const DrawList& list, const View& view) {
  if (list.particles.empty() && list.beams.empty()) return 0;
  // Camera-facing quads built here: two triangles each, corner coordinates -1..1.
  glowVertices_.clear();
  const glm::vec3 camRight(view.view[0][0], view.view[1][0], view.view[2][0]);
  const glm::vec3 camUp(view.view[0][1], view.view[1][1], view.view[2][1]);
  auto corner = [this](const glm::vec3& p, float cx, float cy, const glm::vec4& c) {
    glowVertices_.insert(glowVertices_.end(), {p.x, p.y, p.z, cx, cy, c.r, c.g, c.b, c.a});
  };
  auto quad = [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& side, float cyA, float cyB, const glm::vec4& c) {
    corner(a - side, -1, cyA, c), corner(a + side, 1, cyA, c), corner(b + side, 1, cyB, c);
    corner(a - side, -1, cyA, c), corner(b + side, 1, cyB, c), corner(b - side, -1, cyB, c);
  };
  for (const Particle& p : list.particles) {
    const glm::vec3 r = camRight * (p.size * 0.5f), u = camUp * (p.size * 0.5f);
    quad(p.position - u, p.position + u, r, -1, 1, p.colour);
  }
  for (const Beam& b : list.beams) {
    const glm::vec3 along = b.to - b.from;
    glm::vec3 side = glm::cross(along, b.from - view.eye);
    const float len = glm::length(side);
    if (len < 1e-6f) continue;
    side *= b.width * 0.5f / len;
    quad(b.from, b.to, side, 0, 0, b.colour);
  }
  glBindVertexArray(glowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, glowBuffer_);
  uploadToArrayBuffer(glowVertices_.data(), glowVertices_.size() * sizeof(float), glowCapacity_);
  glow_->use();
  const glm::mat4 vp = view.projection * view.view;
  glUniformMatrix4fv(glow_->uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(vp));
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied: part light added, part cover
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(glowVertices_.size() / 9));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return 1;
}

int SceneDrawer::draw(const DrawList& list, const View& view) {
  int calls = 0;
  const glm::mat4 vp = view.projection * view.view;

  // The sky: behind everything, so drawn without depth writes.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  sky_->use();
  glm::mat4 rotationOnly = view.view;
  rotationOnly[3] = glm::vec4(0, 0, 0, 1);
  glUniformMatrix4fv(sky_->uniform("uInverseViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(glm::inverse(view.projection * rotationOnly)));
  glUniform3fv(sky_->uniform("uSun"), 1, glm::value_ptr(kSunDirection));
  glUniform3fv(sky_->uniform("uHorizon"), 1, glm::value_ptr(kHorizon));
  glUniform3fv(sky_->uniform("uZenith"), 1, glm::value_ptr(kZenith));
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++calls;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  // The view is left-handed (+Z forward, +X right), which mirrors the winding on screen.
  glFrontFace(GL_CW);
  lit_->use();
  glUniformMatrix4fv(lit_->uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(vp));
  glUniform3fv(lit_->uniform("uEye"), 1, glm::value_ptr(view.eye));
  glUniform3fv(lit_->uniform("uSun"), 1, glm::value_ptr(kSunDirection));
  glUniform3fv(lit_->uniform("uHorizon"), 1, glm::value_ptr(kHorizon));
  glUniform1f(lit_->uniform("uFogDensity"), kFogDensity);
  for (std::size_t i = 0; i < list.opaque.size(); ++i) {
    // Planes are seen from both sides (a sign, a panel).
    if (static_cast<Primitive>(i) == Primitive::Plane) glDisable(GL_CULL_FACE);
    calls += drawInstances(static_cast<Primitive>(i), list.opaque[i]);
    glEnable(GL_CULL_FACE);
  }
  if (!list.figures.empty()) {
    calls += figures_->draw(list, view, {kSunDirection, kHorizon, kFogDensity});
    lit_->use();
  }

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  calls += drawInstances(Primitive::Disc, list.blobs);
  glDisable(GL_POLYGON_OFFSET_FILL);
  for (std::size_t i = 0; i < list.translucent.size(); ++i) calls += drawInstances(static_cast<Primitive>(i), list.translucent[i]);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  calls += drawGlow(list, view);
  glBindVertexArray(0);
  return calls;
}

}  // namespace sky
