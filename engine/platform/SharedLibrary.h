#pragma once
// The desktop's window, GL and sound libraries are opened when a window or a sound device is,
// never at start: a headless run (tests, bots, servers) then maps none of them (nor the dozens
// they pull in: X11, Wayland, PulseAudio, codecs), and starts as fast as the game alone. One
// program for every run, so the headless and the windowed game are the same code.
//
// Each library's calls are a list of pointers named like the functions they stand for, in
// namespace sky (engine/platform/sdl/SdlCalls.h, engine/render/gles/GlCalls.h,
// engine/audio/openal/AlCalls.h): code in namespace sky calls them by their usual names, and a
// call the list lacks fails to link, since the program does not link the library.
#include <string>

namespace sky {

struct LibraryCall {
  const char* name;
  void** pointer;
};

// Opens a library by its soname (kept open for the rest of the run); null, with why, when it
// cannot be opened.
void* openSharedLibrary(const char* soname, std::string& why);

// Fills each pointer through lookup (a library's symbol, or a GL loader's); the name of the
// first that is missing, or empty when every one was found.
template <typename Lookup>
std::string resolveCalls(const LibraryCall* calls, std::size_t count, Lookup lookup) {
  for (std::size_t i = 0; i < count; ++i) {
    *calls[i].pointer = lookup(calls[i].name);
    if (!*calls[i].pointer) return calls[i].name;
  }
  return {};
}

// The symbol's address in a library openSharedLibrary gave, or null.
void* sharedLibrarySymbol(void* library, const char* name);

}  // namespace sky

// One entry of a call list: the pointer named like the function, filled by resolveCalls.
#define SKY_LIBRARY_CALL(name) ::sky::LibraryCall{#name, reinterpret_cast<void**>(&::sky::name)},
