#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace sky {

void Log::line(std::string_view text) { add(text, {}); }

void Log::note(std::string_view text) { add(text, noteMark_); }

void Log::add(std::string_view text, std::string_view mark) {
  lines_.emplace_back(text);
  trim();
  if (echo_) {
    std::fwrite(mark.data(), 1, mark.size(), stdout);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

void Log::setCaptureLimit(std::size_t lines) {
  limit_ = lines;
  trim();
}

void Log::trim() {
  if (limit_ == 0 || lines_.size() < 2 * limit_) return;
  const std::size_t drop = lines_.size() - limit_;
  lines_.erase(lines_.begin(), std::next(lines_.begin(), static_cast<std::ptrdiff_t>(drop)));
  dropped_ += drop;
}

bool Log::contains(std::string_view text) const {
  return std::find(lines_.begin(), lines_.end(), text) != lines_.end();
}

}  // namespace sky
