/*
 * Defines the desktop build's GL function pointers, null until loadGl fills them through the
 * window's loader; the browser build needs no lookup, so loadGl just returns empty.
 */
#include "engine/render/gles/GlCalls.h"

#ifndef __EMSCRIPTEN__
#include <iterator>

#include "engine/platform/SharedLibrary.h"
#endif

namespace sky {

#ifndef __EMSCRIPTEN__
#define SKY_GL_POINTER(name) decltype(&::name) name = nullptr;
SKY_GL_CALLS(SKY_GL_POINTER)
#undef SKY_GL_POINTER

std::string loadGl(void* (*lookup)(const char*)) {
  static const LibraryCall calls[] = {SKY_GL_CALLS(SKY_LIBRARY_CALL)};
  return resolveCalls(calls, std::size(calls), lookup);
}
#else
std::string loadGl(void* (*)(const char*)) { return {}; }
#endif

}  // namespace sky
