/*
 * Runs a piece of work in a forked child and turns the wave file it leaves into one peak per
 * millisecond. inChild waits for the child to end, so a file it closed is complete when peaksPerMs
 * reads it; loudestBetween then searches a span of those peaks.
 */
#include "tests/engine/audio/WaveCapture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace sky::test {

int WaveCapture::inChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  // _exit ends the child here, without the exit handlers and buffered output it inherited from the
  // test runner. Only the low 8 bits of the body's result reach the parent.
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

std::vector<int> peaksPerMs(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Bytes go through unsigned char, as a negative char would spread its sign over the upper bits.
  auto u16 = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8)); };
  auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
  constexpr unsigned kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
  unsigned format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<int> peaks;
  // Chunks begin after the 12-byte RIFF header, each with a 4-byte name and a 4-byte size.
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.data() + at, 4);
    const std::uint32_t size = u32(at + 4);
    at += 8;
    if (id == "fmt " && at + 16 <= b.size()) {
      format = u16(at);
      channels = u16(at + 2);
      rate = u32(at + 4);
      bits = u16(at + 14);
      if (format == kExtensible && at + 26 <= b.size()) format = u16(at + 24);  // the sub-format's first field
    } else if (id == "data" && channels > 0 && rate >= 1000 && (bits == 16 || bits == 32)) {
      const std::size_t bytes = bits / 8;
      const std::size_t frame = channels * bytes;
      // Whole frames per entry: 48000 Hz gives 48. The rate check above keeps this from being 0,
      // which the remainder below could not divide by.
      const std::size_t perMs = rate / 1000;
      // A chunk may claim more bytes than the file holds, so reading stops at whichever ends
      // first.
      const std::size_t end = std::min<std::size_t>(b.size(), at + size);
      for (std::size_t f = 0; at + (f + 1) * frame <= end; ++f) {
        if (f % perMs == 0) peaks.push_back(0);
        for (std::size_t c = 0; c < channels; ++c) {
          const std::size_t p = at + f * frame + c * bytes;
          int v = 0;
          if (bits == 16 && format == kPcm) {
            v = std::abs(static_cast<int>(static_cast<std::int16_t>(u16(p))));
          } else if (bits == 32 && format == kFloat) {
            const std::uint32_t raw = u32(p);
            float x = 0.0f;
            std::memcpy(&x, &raw, sizeof x);
            // Capped at full scale before scaling: 0.5 gives 16383, and 1.7 gives 32767.
            v = static_cast<int>(std::min(1.0f, std::fabs(x)) * 32767.0f);
          }
          peaks.back() = std::max(peaks.back(), v);
        }
      }
      return peaks;
    }
    // Chunks are padded to an even length: a size of 5 moves on by 6.
    at += size + (size & 1);
  }
  return peaks;
}

int loudestBetween(const std::vector<int>& peaks, double from, double to) {
  int loudest = 0;
  // The end is exclusive: 0.5 to 1.0 covers entries 500 to 999. A negative start counts as 0, and
  // a span beyond the capture gives 0.
  for (auto ms = static_cast<std::size_t>(std::max(0.0, from) * 1000); ms < peaks.size() && static_cast<double>(ms) < to * 1000; ++ms)
    loudest = std::max(loudest, peaks[ms]);
  return loudest;
}

}  // namespace sky::test
