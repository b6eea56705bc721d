#pragma once
// Plays a recorded run again: the same start (stored settings in memory, never the player's
// own; the screen size; the fixed step) and, frame by frame, the recorded frame times with the
// recorded input posted to the input router so that it is carried out where it was (a frame's
// step 1, or between frames). The window or headless loop drives it, a frame at a time.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game/GameSetup.h"
#include "game/RunRecording.h"

namespace sky {

class InputRouter;
class Runtime;

// Sets up a fresh runtime for the recording from the content folder, whose hash must match the
// recorded one (else RecordingError, saying both), with class-wide values as at application
// start. Loads no scene.
// With anyContent the hash is not checked: the recorded input is played on the content as it
// is now (to record a kept regression again after the content changed).
void setUpReplay(Runtime& runtime, const RunRecording& recording, const GameOptions& options, bool anyContent = false);

class RunReplay {
 public:
  RunReplay(Runtime& runtime, const RunRecording& recording, InputRouter& router);

  // Carries out a recorded scenario's steps (the words of one); a recording with steps and no
  // one to carry them out is refused (RecordingError) when its first step comes.
  using StepPlayer = std::function<void(const std::vector<std::string>&)>;
  void playStepsWith(StepPlayer player) { steps_ = std::move(player); }

  // Carries out what came before the first frame; call once, after the start scene is loaded.
  void begin();
  // Frames played so far and the recording's count of them.
  std::uint64_t framesPlayed() const { return played_; }
  std::uint64_t frames() const { return recording_.frameTimes.size(); }
  bool done() const { return played_ >= frames(); }
  // The next frame: its input posted, `frame` called with its time (it runs the runtime's
  // frame, drawn or not), then the input carried out after it.
  void playFrame(const std::function<void(double)>& frame);

 private:
  void between(std::uint64_t frame);

  Runtime& runtime_;
  const RunRecording& recording_;
  InputRouter& router_;
  StepPlayer steps_;
  std::size_t next_ = 0;  // the next event to play
  std::uint64_t played_ = 0;
};

}  // namespace sky
