/*
 * Sets a fresh runtime up as a recorded run found it and feeds the recorded frames and input back
 * in. setUpReplay comes first, then begin, then playFrame until done. One cursor, next_, moves
 * forward through the event list, and an event is used when its frame and its between-frames mark
 * match the point reached, so the events have to be in the order they were recorded.
 */
#include "game/RunReplay.h"

#include "engine/core/ClassWide.h"
#include "engine/runtime/Runtime.h"
#include "engine/input/InputRouter.h"
#include "engine/platform/PlatformServices.h"
#include "engine/store/StoredSettings.h"

namespace sky {

void setUpReplay(Runtime& runtime, const RunRecording& recording, const GameOptions& options, bool anyContent) {
  const auto now = contentHash(options.contentDir);
  if (now != recording.contentHash && !anyContent)
    throw RecordingError("the recording was made from other content (content hash " + hashText(recording.contentHash) +
                         ", and " + options.contentDir.string() + " hashes to " + hashText(now) +
                         "): it can only be replayed with the content it was recorded from");
  // Class-wide values as at application start, as the recorded run began.
  resetClassWideState();
  GameOptions game = options;
  game.dataDir.reset();  // a replay never touches the player's own progress
  game.fixedStep = recording.fixedStep;
  setUpGame(runtime, game);
  // Set after setUpGame so that the recorded values have the last word.
  for (const auto& [key, value] : recording.startSettings) runtime.store().setInt(key, value);
  runtime.screen().width = recording.screenWidth;
  runtime.screen().height = recording.screenHeight;
}

RunReplay::RunReplay(Runtime& runtime, const RunRecording& recording, InputRouter& router)
    : runtime_(runtime), recording_(recording), router_(router) {}

void RunReplay::begin() { between(0); }

void RunReplay::between(std::uint64_t frame) {
  const auto& events = recording_.events;
  while (next_ < events.size() && events[next_].frame == frame && events[next_].betweenFrames) {
    const RecordedEvent& e = events[next_++];
    if (e.step.empty()) {
      router_.handle(e.event);
    } else if (steps_) {
      steps_(e.step);
    } else {
      throw RecordingError("the recording holds a scenario's step (\"" + e.step.front() + "\" after frame " +
                           std::to_string(frame) + "), and this replay cannot carry out steps");
    }
  }
}

void RunReplay::playFrame(const std::function<void(double)>& frame) {
  if (done()) return;
  // Frames count from 1 and frameTimes from 0: the first call plays frame 1 with frameTimes[0].
  // Its input is posted before the frame runs, ready for that frame's step 1.
  const std::uint64_t number = played_ + 1;
  const auto& events = recording_.events;
  while (next_ < events.size() && events[next_].frame == number && !events[next_].betweenFrames)
    router_.post(events[next_++].event);
  frame(recording_.frameTimes[played_]);
  played_ = number;
  // The recorded run went on after such a quit, so the request is cleared for the replay to go on
  // as well.
  if (recording_.playsOnAfterQuit && runtime_.platform().quitRequested())
    runtime_.platform().forgetQuit();
  between(number);
}

}  // namespace sky
