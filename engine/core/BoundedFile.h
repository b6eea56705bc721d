#pragma once
// Reading a whole file of bounded size: only a regular file is read, and anything else (a
// folder, a FIFO, a device) is refused at once without blocking on it, since a FIFO with no
// writer would wait for ever. The file is read to one byte past the limit whatever its size
// says, so one that grows while it is read is still refused.
#include <cstddef>
#include <filesystem>
#include <string>
#include <variant>

namespace sky {

class BoundedFile {
 public:
  enum class Refused { Missing, Unreadable, NotRegular, TooLarge };
  struct Refusal {
    Refused kind;
    // "cannot be read (Permission denied)", "is a FIFO (named pipe), not a regular file",
    // "is larger than 4194304 bytes": for the caller to say, or to say its own way.
    std::string why;
  };

  static std::variant<std::string, Refusal> read(const std::filesystem::path& file, std::size_t maxBytes);
};

}  // namespace sky
