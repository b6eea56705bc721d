#include "engine/audio/openal/AlCalls.h"

#ifndef __EMSCRIPTEN__
#include <cstdlib>
#include <iterator>

#include "engine/platform/SharedLibrary.h"
#endif

namespace sky {

#ifndef __EMSCRIPTEN__
#define SKY_AL_POINTER(name) decltype(&::name) name = nullptr;
SKY_AL_CALLS(SKY_AL_POINTER)
#undef SKY_AL_POINTER

namespace {

extern "C" void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA reports a missing card through its error handler, which prints by default; OpenAL Soft
// opens ALSA itself, so the handler is set in the same copy of the library first.
void quietAlsa() {
  std::string ignored;
  void* alsa = openSharedLibrary("libasound.so.2", ignored);
  if (!alsa) return;  // no ALSA, nothing to quiet
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (void* set = sharedLibrarySymbol(alsa, "snd_lib_error_set_handler"))
    reinterpret_cast<SetHandler>(set)(quietAlsaError);
}

}  // namespace

bool loadAl(bool libraryMessages, std::string& why) {
  static void* library = nullptr;
  if (library) return true;
  if (!libraryMessages) {
    // OpenAL Soft reads its log level when it starts; one the user set stays.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    quietAlsa();
  }
  constexpr const char* kSoname = "libopenal.so.1";
  void* opened = openSharedLibrary(kSoname, why);
  if (!opened) {
    why += " (the sound library, Debian's libopenal1)";
    return false;
  }
  static const LibraryCall calls[] = {SKY_AL_CALLS(SKY_LIBRARY_CALL)};
  const std::string missing =
      resolveCalls(calls, std::size(calls), [&](const char* n) { return sharedLibrarySymbol(opened, n); });
  if (!missing.empty()) {
    why = std::string(kSoname) + " has no " + missing;
    return false;
  }
  library = opened;
  return true;
}
#else
bool loadAl(bool, std::string&) { return true; }
#endif

}  // namespace sky
