#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace sky {

void Log::line(std::string_view text) {
  lines_.emplace_back(text);
  if (echo_) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

bool Log::contains(std::string_view text) const {
  return std::find(lines_.begin(), lines_.end(), text) != lines_.end();
}

}  // namespace sky
