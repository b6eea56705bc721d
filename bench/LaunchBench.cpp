// Start-up of the game program: `skyguard --headless --frames 1`, from launch to exit after the
// first frame (wall time per iteration), and the peak resident memory of that run.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include "bench/support/BenchReport.h"

namespace {

// Runs the game once; returns its peak resident size in KiB, or -1 when it did not run.
long runOnce() {
  const pid_t pid = fork();
  if (pid == 0) {
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 1);
    dup2(devNull, 2);
    execl(SKY_GAME_PROGRAM, SKY_GAME_PROGRAM, "--headless", "--frames", "1", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

void LaunchToFirstFrame(benchmark::State& state) {
  long peak = 0;
  for (auto _ : state) {
    const long kib = runOnce();
    if (kib < 0) {
      state.SkipWithError("skyguard --headless --frames 1 failed");
      return;
    }
    peak = kib > peak ? kib : peak;
  }
  state.counters["peak_rss_kib"] = static_cast<double>(peak);
}

BENCHMARK(LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
