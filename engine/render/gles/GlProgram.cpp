/*
 * Compiles two shader sources and links them into a program that lives as long as its GlProgram,
 * and fills vertex and index buffers. A failed step copies the driver's log before it deletes the
 * GL object and throws, because the log goes with the object. The buffer helpers work through GL's
 * bindings: one writes to the buffer the caller has bound, the other leaves its new buffer bound.
 */
#include "engine/render/gles/GlProgram.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace sky {

namespace {

// The driver's log of a shader or a program; both are read through the same pair of calls.
template <typename GetParameter, typename GetLog>
std::string infoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
  GLint length = 0;
  getParameter(object, GL_INFO_LOG_LENGTH, &length);
  // One char more than the driver reports keeps the text terminated even when the length is 0 and
  // nothing is written.
  std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
  getLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint compile(const char* name, GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    const std::string log = infoLog(s, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(s);
    throw std::runtime_error(std::string("drawing: the ") + name + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + log);
  }
  return s;
}

}  // namespace

GlProgram::GlProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
  const GLuint v = compile(name, GL_VERTEX_SHADER, vertexSource);
  const GLuint f = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  id_ = glCreateProgram();
  glAttachShader(id_, v);
  glAttachShader(id_, f);
  glLinkProgram(id_);
  // GL only flags the attached shaders here and frees them when the program that holds them is
  // deleted.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    const std::string log = infoLog(id_, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(id_);
    throw std::runtime_error(std::string("drawing: the ") + name + " program does not link: " + log);
  }
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

void uploadToArrayBuffer(const void* data, std::size_t bytes, std::size_t& capacity) {
  if (bytes > capacity) {
    // Growing drops the old contents, which the write from 0 below replaces: 1000 bytes needed
    // make a store of 2000.
    capacity = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

GLuint makeStaticBuffer(GLenum target, const void* data, std::size_t bytes) {
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(target, buffer);
  glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
  return buffer;
}

}  // namespace sky
