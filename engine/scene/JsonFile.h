#pragma once
// Reading one content file as JSON: a missing file, an unreadable one, text that is not valid
// JSON (a number too large for a double included), a file larger than kMaxBytes or one nesting
// deeper than kMaxDepth becomes a fault naming the file and where: the line and column of a
// syntax error, the JSON pointer of the list or object that nests too deep. The document is
// built in the pass that checks the text and stops at the first fault, so no input costs more
// than its size allows: the quick reader's (JsonQuickParser.h) for well-formed content, and the
// library's, for its exact message, for any text the quick reader leaves to it.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/ContentFault.h"
#include "engine/scene/ContentJson.h"

namespace sky {

class JsonFile {
 public:
  // Far above any scene a designer writes (the shipped ones are a few kilobytes), low enough
  // that a stray file cannot take the game's memory.
  static constexpr std::size_t kMaxBytes = 2u << 20;
  // Lists and objects inside each other; an object in a "children" list is two levels deeper
  // than its parent.
  static constexpr int kMaxDepth = 64;

  static std::optional<ContentJson> read(const std::filesystem::path& file, std::vector<ContentFault>& faults);
  // The text of a file, as read() would take it from disk.
  static std::optional<ContentJson> parse(std::string_view text, const std::filesystem::path& file,
                                          std::vector<ContentFault>& faults);
};

}  // namespace sky
