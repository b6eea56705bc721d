/*
 * Both kinds of line go through add(), which captures the text, trims the capture, then echoes to
 * stdout if echo is on. The mark reaches only stdout, so contains() must be given text without it.
 */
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
    if (!mark.empty()) std::fwrite(mark.data(), 1, mark.size(), stdout);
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
  // Zero needs its own test, or trimming would empty the capture. With a limit of 100, the 200th
  // line drops the oldest 100.
  if (limit_ == 0 || lines_.size() < 2 * limit_) return;
  const std::size_t drop = lines_.size() - limit_;
  lines_.erase(lines_.begin(), std::next(lines_.begin(), static_cast<std::ptrdiff_t>(drop)));
  dropped_ += drop;
}

bool Log::contains(std::string_view text) const {
  // Matches a whole line, not part of one.
  return std::find(lines_.begin(), lines_.end(), text) != lines_.end();
}

std::string quotedForLog(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up (UTF-8 text) would compare below 0x20 and be
    // escaped; unsigned, they pass through unchanged.
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (u < 0x20 || u == 0x7f) {
          out += "\\x";
          out += kHex[u >> 4];
          out += kHex[u & 0xf];
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace sky
