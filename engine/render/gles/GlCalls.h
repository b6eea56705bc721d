#pragma once
// The OpenGL ES 3 calls the renderer makes. On the desktop they are looked up through the
// window's GL loader once its context exists (see engine/platform/SharedLibrary.h); in the
// browser they are emscripten's WebGL2 functions, called directly.
#include <GLES3/gl3.h>

#include <string>

#ifndef __EMSCRIPTEN__
#define SKY_GL_CALLS(X) \
  X(glActiveTexture) X(glAttachShader) X(glBindBuffer) X(glBindTexture) X(glBindVertexArray) X(glBlendFunc) \
  X(glBlendFuncSeparate) X(glBufferData) X(glBufferSubData) X(glClear) X(glClearColor) X(glCompileShader) \
  X(glCreateProgram) X(glCreateShader) X(glDeleteBuffers) X(glDeleteProgram) X(glDeleteShader) \
  X(glDeleteTextures) X(glDeleteVertexArrays) X(glDepthFunc) X(glDepthMask) X(glDisable) X(glDrawArrays) \
  X(glDrawElementsInstanced) X(glEnable) X(glEnableVertexAttribArray) X(glFinish) X(glFrontFace) \
  X(glGenBuffers) X(glGenTextures) X(glGenVertexArrays) X(glGetProgramInfoLog) X(glGetProgramiv) \
  X(glGetShaderInfoLog) X(glGetShaderiv) X(glGetUniformLocation) X(glLinkProgram) X(glPixelStorei) \
  X(glPolygonOffset) X(glReadPixels) X(glScissor) X(glShaderSource) X(glTexImage2D) X(glTexParameteri) X(glUniform1f) \
  X(glUniform1i) X(glUniform2f) X(glUniform3fv) X(glUniform4fv) X(glUniformMatrix4fv) X(glUseProgram) X(glVertexAttribDivisor) \
  X(glVertexAttribPointer) X(glViewport) \
  X(glBindFramebuffer) X(glCheckFramebufferStatus) X(glDeleteFramebuffers) X(glDrawBuffers) \
  X(glFramebufferTexture2D) X(glGenFramebuffers) X(glReadBuffer)

namespace sky {

#define SKY_GL_POINTER(name) extern decltype(&::name) name;
SKY_GL_CALLS(SKY_GL_POINTER)
#undef SKY_GL_POINTER

}  // namespace sky
#endif

namespace sky {

// Fills the calls through lookup (the window's GL loader) with a context current; the name of
// the first call it lacks, or empty. Nothing to do in the browser.
std::string loadGl(void* (*lookup)(const char*));

}  // namespace sky
