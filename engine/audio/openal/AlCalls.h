#pragma once
// The OpenAL calls the sound output makes. On the desktop OpenAL Soft is opened with the first
// sound device (see engine/platform/SharedLibrary.h); in the browser they are emscripten's own.
#include <AL/al.h>
#include <AL/alc.h>

#include <string>

#ifndef __EMSCRIPTEN__
#define SKY_AL_CALLS(X)                                                                                           \
  X(alBufferData) X(alDeleteBuffers) X(alDeleteSources) X(alGenBuffers) X(alGenSources) X(alGetError)              \
  X(alGetSourcei) X(alListenerf) X(alSourcePlay) X(alSourceStop) X(alSourcef) X(alSourcei) X(alcCloseDevice)       \
  X(alcCreateContext) X(alcDestroyContext) X(alcMakeContextCurrent) X(alcOpenDevice)

namespace sky {

#define SKY_AL_POINTER(name) extern decltype(&::name) name;
SKY_AL_CALLS(SKY_AL_POINTER)
#undef SKY_AL_POINTER

}  // namespace sky
#endif

namespace sky {

// Opens the sound library and fills the calls, the first time; false, with why, when it
// cannot. Unless libraryMessages, the library and the ALSA it probes print nothing of their
// own (a machine without a sound card would see a dozen lines before the game's one).
bool loadAl(bool libraryMessages, std::string& why);

}  // namespace sky
