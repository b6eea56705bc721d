#include "game/Scenario.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

namespace sky {

namespace {

// Splits one line; false (with why) on an unterminated quote.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::size_t& commentAt, std::string& why) {
  commentAt = line.size();
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') {
      commentAt = i;
      return true;
    }
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char q = line[i++];
        if (q == '"') {
          closed = true;
          break;
        }
        if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          word += line[i++];
          continue;
        }
        word += q;
      }
      if (!closed) {
        why = "a quote is not closed";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return true;
}

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

std::optional<Scenario> Scenario::read(const std::filesystem::path& file, std::vector<std::string>& problems) {
  const auto refuse = [&](const std::string& why) {
    problems.push_back(file.string() + ": " + why);
    return std::nullopt;
  };
  // Non-blocking, so a FIFO with no writer is refused instead of waiting for ever.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return refuse("cannot be read (" + std::generic_category().message(errno) + ")");
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return refuse("cannot be read (" + std::generic_category().message(errno) + ")");
  if (!S_ISREG(info.st_mode)) {
    const char* what = S_ISDIR(info.st_mode)                             ? "a folder"
                       : S_ISFIFO(info.st_mode)                          ? "a FIFO (named pipe)"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                       : S_ISSOCK(info.st_mode)                          ? "a socket"
                                                                         : "not a file";
    return refuse(std::string("is ") + what + ", not a regular file; a scenario is read from a file");
  }
  const std::string tooBig = "is larger than a scenario file may be (" + std::to_string(kMaxBytes >> 20) + " MiB)";
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxBytes) return refuse(tooBig);
  // Read to one byte past the limit, for a file that grows while it is read.
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return refuse("cannot be read (" + std::generic_category().message(errno) + ")");
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > kMaxBytes) return refuse(tooBig);
  }
  return parse(text, file, problems);
}

std::optional<Scenario> Scenario::parse(std::string_view text, const std::filesystem::path& file,
                                        std::vector<std::string>& problems) {
  Scenario s;
  s.file_ = file;
  int n = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line(text.substr(start, end - start));
    start = end + 1;
    ++n;
    if (line.size() > kMaxLineLength) {
      problems.push_back(file.string() + ":" + std::to_string(n) + ": the line is " + std::to_string(line.size()) +
                         " characters long; a line holds at most " + std::to_string(kMaxLineLength));
      continue;
    }
    std::vector<std::string> words;
    std::size_t commentAt = 0;
    std::string why;
    if (!splitWords(line, words, commentAt, why)) {
      problems.push_back(file.string() + ":" + std::to_string(n) + ": " + trimmed(line) + "\n    " + why);
      continue;
    }
    if (words.empty()) continue;
    s.steps_.push_back({n, trimmed(line.substr(0, commentAt)), std::move(words)});
  }
  return s;
}

}  // namespace sky
