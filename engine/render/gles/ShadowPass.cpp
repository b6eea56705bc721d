/*
 * Owns a depth texture with its framebuffer and draws shadow casters into it as seen from the sun.
 * begin sets the target, state and program, the caller issues its draws, and end returns to the
 * default framebuffer; after that bindMap and mapMatrix let a lit shader read the result. Neither
 * begin nor end looks at ready_, so the caller asks ready() first.
 */
#include "engine/render/gles/ShadowPass.h"

#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/ShadowBox.h"
#include "engine/render/gles/GlProgram.h"
#include "engine/render/gles/ShaderPrelude.h"

namespace sky {

namespace {

// A z of 2 with w 1 also lies beyond the far plane, so clipping drops such a triangle.
const char* kDepthVertex = R"(
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * (instanceModel() * vec4(aPosition, 1.0));
  // What glows (lamps, signs, the goal's pointer) gives light and casts none: its triangles
  // fall to one point, which draws nothing.
  if (aSurface.y > 0.0) gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
}
)";

// It writes nothing but depth.
const std::string kDepthFragment = glslSource("mediump", {"void main() {}\n"});

}  // namespace

ShadowPass::ShadowPass()
    : depth_(std::make_unique<GlProgram>("shadow depth", glslSource("highp", {kInstanceInput, kDepthVertex}).c_str(),
                                         kDepthFragment.c_str())) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // 24 bits: over the box's few hundred metres of depth a step is far below the bias.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kMapSize, kMapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A sampler2DShadow lookup is undefined unless compare mode is on.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  // A lookup gives 1 (lit) where the point is no farther from the sun than the stored depth.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);

  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;
  // There is no colour attachment, so colour output and reads are both switched off.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  ready_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowPass::~ShadowPass() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

void ShadowPass::begin(const ShadowBox& box) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, kMapSize, kMapSize);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Depth writes must be on before the clear, since glClear respects the mask.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Both faces cast: planes (signs, panels) are one-sided shapes seen from both sides. The
  // slope-scaled offset keeps sunlit faces from shadowing themselves where they lean away.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  depth_->use();
  glUniformMatrix4fv(depth_->uniform("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(box.viewProjection));
}

// Only the polygon offset is undone; blending, depth and culling stay as begin set them.
void ShadowPass::end() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowPass::bindMap(GLenum unit) const {
  glActiveTexture(unit);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Unit 0 is made active again so that later texture binds do not replace the map.
  glActiveTexture(GL_TEXTURE0);
}

glm::mat4 ShadowPass::mapMatrix(const ShadowBox& box) {
  // Scales first, then shifts: clip -1 becomes -0.5 + 0.5 = 0 and clip 1 becomes 1.
  const glm::mat4 toUnit = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)), glm::vec3(0.5f));
  return toUnit * box.viewProjection;
}

const char* ShadowPass::depthFragment() { return kDepthFragment.c_str(); }

}  // namespace sky
