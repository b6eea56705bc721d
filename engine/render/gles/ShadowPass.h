#pragma once
// The sun's shadow map: a depth texture drawn from the light over a ShadowBox, read by the lit
// shader through a comparison sampler (sampler2DShadow, linear filtering: each tap is already
// a 2x2 blend of depth tests, so a few taps give soft edges).
//
// A pass that draws casters calls begin(box), draws them with the depth program (or a program
// of its own built on depthFragment() that sets "uLightViewProjection"), then end(). The depth
// program reads the instanced layout every lit shape uses (ShaderPrelude's kInstanceInput;
// what glows casts nothing).
#include <memory>

#include <glm/mat4x4.hpp>

#include "engine/render/gles/GlCalls.h"

namespace sky {

class GlProgram;
struct ShadowBox;

class ShadowPass {
 public:
  static constexpr int kMapSize = 2048;

  ShadowPass();
  ~ShadowPass();
  ShadowPass(const ShadowPass&) = delete;
  ShadowPass& operator=(const ShadowPass&) = delete;

  // False when the driver cannot draw into a depth texture; the scene then keeps its blobs.
  bool ready() const { return ready_; }

  // Binds the map as the target (cleared, its own viewport) and the depth program with the
  // box's matrix. The caller sets the viewport back for the screen after end().
  void begin(const ShadowBox& box);
  const GlProgram& depthProgram() const { return *depth_; }
  void end();

  // The map on texture unit `unit`, and the matrix that takes a world point to its texture
  // coordinates and depth (0..1).
  void bindMap(GLenum unit) const;
  static glm::mat4 mapMatrix(const ShadowBox& box);

  // The depth pass's fragment shader (it writes nothing but depth).
  static const char* depthFragment();

 private:
  std::unique_ptr<GlProgram> depth_;
  GLuint texture_ = 0, framebuffer_ = 0;
  bool ready_ = false;
};

}  // namespace sky
