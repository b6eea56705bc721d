#pragma once
// Draws the skinned figures of a DrawList with GLES 3: each build's mesh uploaded once, one draw
// per figure with its bone matrices and palette as uniforms, skinned on the GPU and lit like the
// rest of the scene (sun, hemisphere ambient, fog).
//
// The sun's shadow map draws them too (drawShadow, between ShadowPass's begin and end). Any other
// pass draws the same figures through drawWith with a program of its own: its vertex shader
// starts with kFigureSkinning (the attributes and uniforms below and skinnedPosition() /
// skinnedNormal()), and drawWith sets uBones and uPalette for each figure.
#include <array>
#include <memory>

#include "engine/render/DrawList.h"
#include "engine/render/View.h"
#include "engine/render/gles/GlCalls.h"
#include "engine/render/gles/ShaderPrelude.h"

namespace sky {

class GlProgram;
struct ShaderSources;
struct ShadowBox;

// GLSL ES 3.00 to put after a vertex shader's #version and precision lines: attributes 0..3
// (position, normal, skin: bone, bone, weight; paint: slot, shade), uniform mat4 uBones[...],
// uniform vec4 uPalette[...], and vec4 skinnedPosition(), vec3 skinnedNormal(), vec3 paintColour().
extern const char* const kFigureSkinning;

// The figures' own programs: lit into the frame, and into the sun's shadow map.
ShaderSources figureShaderSources();
ShaderSources figureDepthShaderSources();

class FigureDrawer {
 public:
  FigureDrawer();
  ~FigureDrawer();

  // Lit, into the colour and depth of the frame; returns the draw calls.
  int draw(const DrawList& list, const View& view, const SceneLight& light);
  // Into the shadow map ShadowPass::begin(box) bound; returns the draw calls.
  int drawShadow(const DrawList& list, const ShadowBox& box);
  // With `program` in use and its own uniforms set: draws every figure, setting its uBones and
  // uPalette. Returns the draw calls.
  int drawWith(const GlProgram& program, const DrawList& list);

 private:
  struct MeshBuffers {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
  };
  const MeshBuffers& mesh(std::size_t index);

  std::unique_ptr<GlProgram> lit_, depth_;
  std::array<MeshBuffers, kFigureMeshes> meshes_{};
};

}  // namespace sky
