/*
 * Holds the GLSL pieces that several shaders share, the functions that fill in their uniforms, and
 * the one that joins pieces into a source. A program built with a piece gets its values from the
 * matching setter while it is in use, because glUniform writes to the current program.
 */
#include "engine/render/gles/ShaderPrelude.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include "engine/render/ShadowBox.h"
#include "engine/render/gles/GlProgram.h"
#include "engine/render/gles/ShadowPass.h"

namespace sky {

const char* const kInstanceInput = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
layout(location = 7) in vec4 aSurface;
mat4 instanceModel() { return mat4(aModel0, aModel1, aModel2, aModel3); }
)";

// At a density of 0.01 a point 100 m from the eye gets 1 - exp(-1), about 0.63 fog.
const char* const kSceneLight = R"(
uniform vec3 uEye;
uniform vec3 uSun;
uniform float uFogDensity;
const vec3 kSunColour = vec3(1.0, 0.96, 0.88);
const float kSunStrength = 0.85;
vec3 ambientLight(vec3 n) { return mix(vec3(0.32, 0.3, 0.28), vec3(0.45, 0.52, 0.62), n.y * 0.5 + 0.5); }
float fogAt(vec3 world) { return 1.0 - exp(-length(world - uEye) * uFogDensity); }
)";

// GLSL ES gives sampler2DShadow no default precision, so highp has to be spelled out.
const char* const kShadowLookup = R"(
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowFade;
float shadowReach(vec3 at) {
  vec2 edge = abs(at.xy * 2.0 - 1.0);
  float reach = uShadowStrength * (1.0 - smoothstep(uShadowFade, 1.0, max(edge.x, edge.y)));
  return at.z >= 1.0 ? 0.0 : reach;
}
)";

void setSceneLight(const GlProgram& program, const glm::vec3& eye, const SceneLight& light) {
  glUniform3fv(program.uniform("uEye"), 1, glm::value_ptr(eye));
  glUniform3fv(program.uniform("uSun"), 1, glm::value_ptr(light.sun));
  glUniform3fv(program.uniform("uHorizon"), 1, glm::value_ptr(light.horizon));
  glUniform1f(program.uniform("uFogDensity"), light.fogDensity);
}

void setShadowLookup(const GlProgram& program, const SceneLight& light) {
  // The sampler takes the unit's index, such as 1, not the GL_TEXTURE1 enum that
  // ShadowPass::bindMap expects.
  glUniform1i(program.uniform("uShadowMap"), light.shadowMapUnit);
  glUniform1f(program.uniform("uShadowStrength"), light.shadow != nullptr ? 1.0f : 0.0f);
  glUniform1f(program.uniform("uShadowFade"), ShadowBox::kFadeStart);
  // Identity keeps the matrix defined without a box; strength 0 already cancels the lookup.
  const glm::mat4 matrix = light.shadow != nullptr ? ShadowPass::mapMatrix(*light.shadow) : glm::mat4(1.0f);
  glUniformMatrix4fv(program.uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
}

std::string glslSource(const char* floats, std::initializer_list<std::string_view> parts) {
  // #version has to be the very first line, so not even a newline may come before it.
  std::string out = std::string("#version 300 es\nprecision ") + floats + " float;\n";
  for (std::string_view part : parts) out += part;
  return out;
}

}  // namespace sky
