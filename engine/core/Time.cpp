#include "engine/core/Time.h"

namespace sky {

void Time::beginFrame(double unscaledDelta) {
  if (unscaledDelta < 0.0) unscaledDelta = 0.0;
  ++frameCount_;
  unscaledDeltaTime_ = static_cast<float>(unscaledDelta);
  const double scaled = unscaledDelta * timeScale_;
  deltaTime_ = static_cast<float>(scaled);
  unscaledTime_ += unscaledDelta;
  time_ += scaled;
  accumulator_ += scaled;
}

int Time::takeFixedSteps() {
  // A small epsilon so 0.02 of accumulated 1/50 frames is not lost to rounding.
  constexpr double kEpsilon = 1e-9;
  int steps = 0;
  while (accumulator_ + kEpsilon >= fixedStep_ && steps < kMaxFixedStepsPerFrame) {
    accumulator_ -= fixedStep_;
    ++steps;
  }
  // After a long stall, drop what the cap left over instead of spiralling.
  if (steps == kMaxFixedStepsPerFrame && accumulator_ >= fixedStep_) accumulator_ = 0.0;
  if (accumulator_ < 0.0) accumulator_ = 0.0;
  return steps;
}

}  // namespace sky
