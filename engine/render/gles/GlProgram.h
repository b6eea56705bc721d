#pragma once
// A linked GLSL ES 3.00 program; a compile or link fault throws with the driver's message and
// which shader it was, since nothing can be drawn without it.
#include <cstddef>
#include <string>

#include "engine/render/gles/GlCalls.h"

namespace sky {

// A program's two shaders as the renderer compiles them; each drawer hands its own out, so a
// replay outside the renderer (the bench's bare draw) compiles the very same text.
struct ShaderSources {
  std::string vertex, fragment;
};

class GlProgram {
 public:
  GlProgram(const char* name, const char* vertexSource, const char* fragmentSource);
  GlProgram(const char* name, const ShaderSources& sources)
      : GlProgram(name, sources.vertex.c_str(), sources.fragment.c_str()) {}
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void use() const { glUseProgram(id_); }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

// Writes `bytes` of data to the start of the array buffer bound now, first growing its store
// to twice what is needed when `capacity` is short, so a frame's upload rarely reallocates.
void uploadToArrayBuffer(const void* data, std::size_t bytes, std::size_t& capacity);

// A new buffer bound to `target` (an array or element array buffer) holding `bytes` of data that
// never change (a mesh).
GLuint makeStaticBuffer(GLenum target, const void* data, std::size_t bytes);

}  // namespace sky
