/*
 * Opens the path once and makes every check on that descriptor, so the file tested is the file
 * read even if the path is replaced meanwhile. Type and reported size are settled before any byte
 * is read, then the loop counts what really arrives. Each failure returns a Refusal, never partial
 * text.
 */
#include "engine/core/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace sky {

namespace {

BoundedFile::Refusal unreadable(int error) {
  return {error == ENOENT ? BoundedFile::Refused::Missing : BoundedFile::Refused::Unreadable,
          "cannot be read (" + std::generic_category().message(error) + ")"};
}

}  // namespace

std::variant<std::string, BoundedFile::Refusal> BoundedFile::read(const std::filesystem::path& file,
                                                                  std::size_t maxBytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return unreadable(errno);
  // Closes the descriptor on every return below. The argument of unreadable(errno) is evaluated
  // first, so close cannot change the error reported.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return unreadable(errno);
  if (!S_ISREG(info.st_mode)) {
    const char* what = S_ISDIR(info.st_mode)                             ? "a folder"
                       : S_ISFIFO(info.st_mode)                          ? "a FIFO (named pipe)"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                       : S_ISSOCK(info.st_mode)                          ? "a socket"
                                                                         : "not a file";
    return Refusal{Refused::NotRegular, std::string("is ") + what + ", not a regular file"};
  }
  const Refusal tooLarge{Refused::TooLarge, "is larger than " + std::to_string(maxBytes) + " bytes"};
  // Refuses early only: some files, such as those under /proc, report size 0 and still have
  // content.
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge;
  std::string text;
  text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return unreadable(errno);
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    // With maxBytes 10, a text of 10 bytes passes and one of 11 is refused.
    if (text.size() > maxBytes) return tooLarge;
  }
  return text;
}

}  // namespace sky
