#pragma once
// SDL2's calls the window uses, opened with the first window (see engine/platform/SharedLibrary.h).
#include <SDL.h>

#define SKY_SDL_CALLS(X)                                                                                          \
  X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_GL_CreateContext) X(SDL_GL_DeleteContext)                        \
  X(SDL_GL_GetDrawableSize) X(SDL_GL_GetProcAddress) X(SDL_GL_MakeCurrent) X(SDL_GL_SetAttribute)                 \
  X(SDL_GL_SetSwapInterval) X(SDL_GL_SwapWindow) X(SDL_GameControllerGetStringForButton) X(SDL_GameControllerOpen) \
  X(SDL_GetCurrentVideoDriver) X(SDL_GetError) X(SDL_GetKeyName) X(SDL_GetPerformanceCounter)                     \
  X(SDL_GetPerformanceFrequency) X(SDL_GetWindowFlags) X(SDL_GetWindowSize) X(SDL_Init) X(SDL_IsGameController)    \
  X(SDL_NumJoysticks) X(SDL_PollEvent) X(SDL_Quit) X(SDL_SetClipboardText) X(SDL_SetHint) X(SDL_SetWindowFullscreen)

namespace sky {

#define SKY_SDL_POINTER(name) extern decltype(&::name) name;
SKY_SDL_CALLS(SKY_SDL_POINTER)
#undef SKY_SDL_POINTER

// Opens libSDL2 and fills the calls, the first time; throws WindowError when it cannot.
void loadSdl();

}  // namespace sky
