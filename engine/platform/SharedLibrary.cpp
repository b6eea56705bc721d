/*
 * Opens libraries and finds their symbols with dlopen and dlsym.
 */
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

namespace sky {

void* openSharedLibrary(const char* soname, std::string& why) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    // Reading dlerror clears its message, so it is called once and kept.
    const char* error = dlerror();
    why = std::string("cannot open ") + soname + (error ? std::string(": ") + error : std::string());
  }
  return library;
}

void* sharedLibrarySymbol(void* library, const char* name) { return dlsym(library, name); }

}  // namespace sky
