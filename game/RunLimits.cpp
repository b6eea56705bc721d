/*
 * Checks frame times and frame counts against the limits and turns a length in seconds into whole
 * frames. Each check answers with its complaint as text, empty when the value is fine, so
 * framesFor can hand its caller the same wording.
 */
#include "game/RunLimits.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace sky {

namespace {

std::string number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Why the limit, and the way to an endless run.
const std::string kLimit = "a run has at most " + std::to_string(kMaxFramesInARun) +
                           " (46 hours at 60 a second), so that its count fits; for an endless run give no count";

}  // namespace

std::string frameTimeProblem(double frameTime) {
  // The finite test refuses NaN and infinity; both ends of the range are allowed.
  if (std::isfinite(frameTime) && frameTime >= kMinFrameTime && frameTime <= kMaxFrameTime) return {};
  return "a frame lasts from " + number(kMinFrameTime) + " to " + number(kMaxFrameTime) + " s (a shorter one adds " +
         "nothing to game time, a longer one is a stall), got " + number(frameTime);
}

std::string frameCountProblem(long long frames) {
  if (frames >= 0 && frames <= kMaxFramesInARun) return {};
  if (frames < 0) return "a frame count is 0 or more, got " + std::to_string(frames);
  return std::to_string(frames) + " frames: " + kLimit;
}

std::optional<int> framesFor(double seconds, double frameTime, std::string& why) {
  if (!std::isfinite(seconds) || seconds < 0) {
    why = "a time to run is a finite number of seconds, 0 or more, got " + number(seconds);
    return std::nullopt;
  }
  // This also clears why on success and keeps the division below from meeting a zero or negative
  // frame time.
  if (why = frameTimeProblem(frameTime); !why.empty()) return std::nullopt;
  // The small allowance keeps 0.1 s at 1/60 s a frame at 6 frames, not 7.
  const double frames = std::ceil(seconds / frameTime - 1e-9);
  // Compared while still a double, since converting one too large for int is undefined.
  if (frames > kMaxFramesInARun) {
    why = number(seconds) + " s at " + number(frameTime) + " s a frame is " + number(frames) + " frames: " + kLimit;
    return std::nullopt;
  }
  return static_cast<int>(std::max(frames, 0.0));
}

}  // namespace sky
