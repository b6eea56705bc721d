#pragma once
// Records a run as it is played: each frame's time as the runtime begins it, and each input
// event as the input router carries it out (so every source of input is caught alike: the
// window, the random player, the autoplay bot). The start (stored settings, screen, fixed step,
// content hash) is taken when the recorder is made, before the first frame.
#include <filesystem>
#include <string>
#include <vector>

#include "game/RunRecording.h"

namespace sky {

class InputRouter;
class Runtime;

class RunRecorder {
 public:
  // Call after the game is set up and before the first frame.
  RunRecorder(Runtime& runtime, std::vector<std::string> commandLine, const std::string& startScene,
              const std::filesystem::path& contentDir);
  ~RunRecorder();
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  // Records what this router carries out from now on; it must outlive the recorder or be
  // watched by another.
  void watch(InputRouter& router);

  RunRecording& recording() { return recording_; }
  // A scenario's step carried out now, between frames (its words, the command first).
  void step(const std::vector<std::string>& words);
  const RunRecording& recording() const { return recording_; }
  // The recording with the end of the run as it is now (frame, scene and stored settings).
  RunRecording finished() const;
  // Saves finished(); throws RecordingError.
  void save(const std::filesystem::path& file) const;

 private:
  Runtime& runtime_;
  InputRouter* router_ = nullptr;
  RunRecording recording_;
};

// Where the run ended now: for a recording's end and a replay's check.
RunEnd runEndOf(Runtime& runtime);
// "in "Gameplay" at frame 600: scene hash …, stored settings hash …"
std::string endLine(const RunEnd& end);

}  // namespace sky
