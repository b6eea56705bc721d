#pragma once
// Sound through OpenAL (OpenAL Soft on the desktop, the browser's OpenAL later): clips made by
// ClipSynth into buffers the first time they play, one source per sound, the master volume
// as the listener's gain (at 0 nothing is heard and playback goes on).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace sky {

class Log;

class OpenAlOutput : public AudioOutput {
 public:
  // The default device, or nullptr after one log line when none opens (no sound card, no sound
  // library): the game then plays on silent. The sound library's own messages only when asked.
  static std::unique_ptr<OpenAlOutput> open(Log& log, bool libraryMessages = false);
  ~OpenAlOutput() override;

  Voice play(const std::string& clip, float volume, bool loop) override;
  void stop(Voice voice) override;
  void setMasterVolume(float volume) override;

 private:
  OpenAlOutput(void* device, void* context) : device_(device), context_(context) {}
  unsigned bufferFor(const std::string& clip);
  void reapFinished();

  void* device_;
  void* context_;
  std::map<std::string, unsigned> buffers_;
  std::map<Voice, unsigned> sources_;
  Voice nextVoice_ = 1;
};

}  // namespace sky
