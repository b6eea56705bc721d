/*
 * Defines the SDL function pointers and fills them from the library by name; they are null until
 * loadSdl has succeeded, so it comes before any SDL call.
 */
#include "engine/platform/sdl/SdlCalls.h"

#include "engine/platform/SharedLibrary.h"
#include "engine/platform/Window.h"

namespace sky {

#define SKY_SDL_POINTER(name) decltype(&::name) name = nullptr;
SKY_SDL_CALLS(SKY_SDL_POINTER)
#undef SKY_SDL_POINTER

void loadSdl() {
  static void* library = nullptr;
  if (library) return;
  constexpr const char* kSoname = "libSDL2-2.0.so.0";
  std::string why;
  void* opened = openSharedLibrary(kSoname, why);
  if (!opened) throw WindowError("window: " + why + " (the window library, Debian's libsdl2-2.0-0)");
  static const LibraryCall calls[] = {SKY_SDL_CALLS(SKY_LIBRARY_CALL)};
  const std::string missing = resolveCalls(calls, std::size(calls), [&](const char* n) { return sharedLibrarySymbol(opened, n); });
  if (!missing.empty()) throw WindowError(std::string("window: ") + kSoname + " has no " + missing);
  // Remembered only once every call was found, so after a throw the next loadSdl tries again.
  library = opened;
}

}  // namespace sky
