/*
 * Plays clips through OpenAL, synthesising each one on first use and keeping its buffer for later
 * plays. open() acquires the library, device and context in turn, and returns null with a log note
 * if a step fails. play() gives each sound a source of its own, filed under a voice number that
 * stop() looks up.
 */
#include "engine/audio/openal/OpenAlOutput.h"

#include "engine/audio/ClipSynth.h"
#include "engine/audio/openal/AlCalls.h"
#include "engine/core/Log.h"

namespace sky {

namespace {

constexpr int kRate = 44100;

}  // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::open(Log& log, bool libraryMessages) {
  std::string why;
  if (!loadAl(libraryMessages, why)) {
    log.note("audio: " + why + ", playing silent");
    return nullptr;
  }
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    log.note("audio: no sound device could be opened, playing silent");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    // A failure here gives back what was already acquired, the context before the device it
    // belongs to.
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    log.note("audio: the sound device gives no context, playing silent");
    return nullptr;
  }
  return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(device, context));
}

OpenAlOutput::~OpenAlOutput() {
  // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a source.
  // The context is released before it is destroyed, and the device closes last.
  for (auto& [voice, source] : sources_) {
    alSourceStop(source);
    alDeleteSources(1, &source);
  }
  for (auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned OpenAlOutput::bufferFor(const std::string& clip) {
  auto it = buffers_.find(clip);
  if (it != buffers_.end()) return it->second;
  const std::vector<std::int16_t> samples = synthesiseClip(clip, kRate);
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), kRate);
  buffers_[clip] = buffer;
  return buffer;
}

void OpenAlOutput::reapFinished() {
  for (auto it = sources_.begin(); it != sources_.end();) {
    ALint state = 0;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    // A looping source does not reach this state by itself and stays until stop(). erase() returns
    // the next entry, so the iterator advances only in the other branch.
    if (state == AL_STOPPED) {
      alDeleteSources(1, &it->second);
      it = sources_.erase(it);
    } else {
      ++it;
    }
  }
}

AudioOutput::Voice OpenAlOutput::play(const std::string& clip, float volume, bool loop) {
  // Finished sources are freed first, so their places are available to the new sound.
  reapFinished();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return 0;  // out of voices: this sound is skipped
  alSourcei(source, AL_BUFFER, static_cast<ALint>(bufferFor(clip)));
  alSourcef(source, AL_GAIN, volume);
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);  // heard as from the listener, not placed in 3D
  alSourcePlay(source);
  // Voices are counted here because OpenAL may reuse a deleted source's name, and an old voice
  // could then stop a newer sound.
  const Voice voice = nextVoice_++;
  sources_[voice] = source;
  return voice;
}

void OpenAlOutput::stop(Voice voice) {
  auto it = sources_.find(voice);
  // A voice whose sound has ended may already be gone, so stopping it late does nothing.
  if (it == sources_.end()) return;
  alSourceStop(it->second);
  alDeleteSources(1, &it->second);
  sources_.erase(it);
}

void OpenAlOutput::setMasterVolume(float volume) { alListenerf(AL_GAIN, volume); }

}  // namespace sky
