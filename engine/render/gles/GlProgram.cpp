#include "engine/render/gles/GlProgram.h"

#include <stdexcept>
#include <vector>

namespace sky {

namespace {

GLuint compile(const char* name, GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    glGetShaderInfoLog(s, length, nullptr, text.data());
    glDeleteShader(s);
    throw std::runtime_error(std::string("drawing: the ") + name + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + text.data());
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
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    glGetProgramInfoLog(id_, length, nullptr, text.data());
    glDeleteProgram(id_);
    throw std::runtime_error(std::string("drawing: the ") + name + " program does not link: " + text.data());
  }
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

}  // namespace sky
