// Start-up of the game program, from launch to exit after the first frame (wall time per
// iteration), and the peak resident memory of that run: headless (`skyguard --headless
// --frames 1`, which maps no window, GL or sound library) and drawn (`skyguard --frames 1`,
// offscreen: the window stack and a GL context). SKY_BENCH_PROGRAM=PATH times another build of
// skyguard the same way, for a before and after in one session.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fcntl.h>

#include "bench/support/BenchReport.h"

namespace {

const char* program() {
  const char* other = std::getenv("SKY_BENCH_PROGRAM");
  return other && *other ? other : SKY_GAME_PROGRAM;
}

// Runs the game once; returns its peak resident size in KiB, or -1 when it did not run.
long runOnce(bool headless) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 1);
    dup2(devNull, 2);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SKYGUARD_CONTENT", SKY_CONTENT_DIR, 1);  // an older build may not find it from elsewhere
    if (headless)
      execl(program(), program(), "--headless", "--frames", "1", static_cast<char*>(nullptr));
    else
      execl(program(), program(), "--frames", "1", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

void launch(benchmark::State& state, bool headless) {
  long peak = 0;
  for (auto _ : state) {
    const long kib = runOnce(headless);
    if (kib < 0) {
      state.SkipWithError("skyguard --frames 1 failed");
      return;
    }
    peak = kib > peak ? kib : peak;
  }
  state.counters["peak_rss_kib"] = static_cast<double>(peak);
}

void LaunchToFirstFrame(benchmark::State& state) { launch(state, true); }
void LaunchDrawnToFirstFrame(benchmark::State& state) { launch(state, false); }

BENCHMARK(LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LaunchDrawnToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
