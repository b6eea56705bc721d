#pragma once
// What a player would hear, captured: OpenAL Soft's wave driver writes the mix to a file named
// in a configuration file that ALSOFT_CONF names. OpenAL Soft reads its configuration once per
// process, so each capture runs in a child of its own, which reports through its exit code.
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/scene/ContentFiles.h"

namespace sky::test {

struct WaveCapture {
  ContentFiles files;
  std::string wav = (files.dir() / "heard.wav").string();
  std::string conf = files.write("alsoft.conf", "[general]\ndrivers=wave\nperiod_size=256\n[wave]\nfile=" + wav + "\n").string();

  // The body's exit code; 100 when the child did not exit by itself.
  static int inChild(const std::function<int()>& body);
};

// The loudest sample of each millisecond of a wave file (16-bit or float, any channels), on the
// 16-bit scale 0..32767; empty when the file cannot be read.
std::vector<int> peaksPerMs(const std::string& file);

// The loudest of the milliseconds from..to (seconds).
int loudestBetween(const std::vector<int>& peaks, double from, double to);

}  // namespace sky::test
