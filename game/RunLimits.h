#pragma once
// How long one run may be, for the command line and scenario files alike. A frame count has
// to fit, and a frame has to be a frame: shorter than a tenth of a millisecond it adds nothing
// a player could see to game time, longer than a second it is a stall (whose fixed steps the
// runtime caps anyway). An endless run is asked for by giving no count at all.
#include <optional>
#include <string>

namespace sky {

inline constexpr int kMaxFramesInARun = 10'000'000;  // about 46 hours at 60 frames a second
inline constexpr double kMinFrameTime = 0.0001;
inline constexpr double kMaxFrameTime = 1.0;

// Why a frame time cannot be used ("" when it can).
std::string frameTimeProblem(double frameTime);

// Whole frames of frameTime until at least `seconds` have passed, or why that cannot be run
// (not a finite number, below 0, more frames than a run may have).
std::optional<int> framesFor(double seconds, double frameTime, std::string& why);

// Why a frame count cannot be run ("" when it can).
std::string frameCountProblem(long long frames);

}  // namespace sky
