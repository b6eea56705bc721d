#pragma once
// The time source. Each frame starts with an unscaled frame time; the time scale turns it into
// the frame's game time (deltaTime = unscaledDeltaTime * timeScale), which is what every timed
// wait, delayed call and fixed step follows. At time scale 0 game time stands still while
// frames, per-frame calls and button handlers go on.
#include <cstdint>

namespace sky {

class Time {
 public:
  static constexpr double kDefaultFixedStep = 0.02;
  static constexpr int kMaxFixedStepsPerFrame = 5;

  // The length of a fixed step in game time: a project setting, read at start-up.
  double fixedStep() const { return fixedStep_; }
  // Ignored unless above 0 (the setting's reader reports a bad value).
  void setFixedStep(double seconds) {
    if (seconds > 0.0) fixedStep_ = seconds;
  }

  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

  double time() const { return time_; }                  // game time since start
  double unscaledTime() const { return unscaledTime_; }  // wall-clock-like, ignores the scale
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double fixedTime() const { return fixedTime_; }        // game time of the current fixed step
  float fixedDeltaTime() const { return static_cast<float>(fixedStep_); }
  std::uint64_t frameCount() const { return frameCount_; }

  // Starts a frame: game time advances by the scaled frame time.
  void beginFrame(double unscaledDelta);
  // How many fixed steps this frame owes; each one taken advances fixedTime.
  int takeFixedSteps();
  void advanceFixedStep() { fixedTime_ += fixedStep_; }

 private:
  double fixedStep_ = kDefaultFixedStep;
  float timeScale_ = 1.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double fixedTime_ = 0.0;
  double accumulator_ = 0.0;
  std::uint64_t frameCount_ = 0;
};

}  // namespace sky
