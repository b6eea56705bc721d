/*
 * Fills a RunRecording while a game is played. The constructor copies the starting state and hooks
 * the runtime for frame times, watch hooks an input router for events, and step adds scenario
 * steps to that same event list, so one list holds both in the order they happened. finished and
 * save work on a copy with the end filled in, which leaves the recording free to grow.
 */
#include "game/RunRecorder.h"

#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/InputRouter.h"
#include "engine/store/StoredSettings.h"
#include "game/StateHash.h"

namespace sky {

RunRecorder::RunRecorder(Runtime& runtime, std::vector<std::string> commandLine, const std::string& startScene,
                         const std::filesystem::path& contentDir)
    : runtime_(runtime) {
  recording_.commandLine = std::move(commandLine);
  recording_.startScene = startScene;
  recording_.fixedStep = runtime.time().fixedStep();
  recording_.screenWidth = runtime.screen().width;
  recording_.screenHeight = runtime.screen().height;
  recording_.contentHash = contentHash(contentDir);
  recording_.startSettings = runtime.store().values();
  runtime_.setFrameWatcher([this](double t) { recording_.frameTimes.push_back(t); });
}

// Both watchers hold a pointer to this object, so they are taken off before it goes.
RunRecorder::~RunRecorder() {
  runtime_.setFrameWatcher(nullptr);
  if (router_) router_->setWatcher(nullptr);
}

void RunRecorder::watch(InputRouter& router) {
  // Lets go of the former router first, so that events come from one router at a time.
  if (router_) router_->setWatcher(nullptr);
  router_ = &router;
  router.setWatcher([this](const InputEvent& e) {
    // Inside a frame it is that frame's step 1; between frames, after the frame just ended.
    recording_.events.push_back({runtime_.frameCount(), !runtime_.insideCall(), e, {}});
  });
}

void RunRecorder::step(const std::vector<std::string>& words) {
  RecordedEvent e;
  e.frame = runtime_.frameCount();
  e.betweenFrames = true;
  e.step = words;
  recording_.events.push_back(std::move(e));
}

std::string endLine(const RunEnd& end) {
  return "in \"" + end.scene + "\" at frame " + std::to_string(end.frame) + ": scene hash " + hashText(end.sceneHash) +
         ", stored settings hash " + hashText(end.storeHash);
}

RunEnd runEndOf(Runtime& runtime) {
  RunEnd end;
  end.frame = runtime.frameCount();
  end.scene = runtime.scene().name();
  end.sceneHash = sceneHash(runtime.scene());
  end.storeHash = storeHash(runtime.store().values());
  return end;
}

RunRecording RunRecorder::finished() const {
  RunRecording done = recording_;
  done.end = runEndOf(runtime_);
  return done;
}

void RunRecorder::save(const std::filesystem::path& file) const { finished().save(file); }

}  // namespace sky
