#pragma once
// Reading one content file as JSON, through the library's event reader: the events go to a
// handler of the caller's, so a loader builds straight from them with no document in between.
// A missing file, an unreadable one, one larger than kMaxBytes, text that is not valid JSON (a
// number too large for a double included) or a list or object nested deeper than kMaxDepth
// becomes a fault naming the file and where: the line and column of a syntax error, the JSON
// pointer of the list or object that nests too deep. Reading stops at the first fault, so no
// input costs more than its size allows.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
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

  using Events = ContentJson::json_sax_t;

  // The file's text, or nothing with the fault.
  static std::optional<std::string> readText(const std::filesystem::path& file, std::vector<ContentFault>& faults);
  // Gives the text's events to events, in the text's order. False with the fault when the text
  // is not valid JSON, too large or too deep (what events saw before stays seen), and false
  // with no fault of its own when events stopped the read.
  static bool parse(std::string_view text, const std::filesystem::path& file, Events& events,
                    std::vector<ContentFault>& faults);

  // A small file read whole (project settings), or nothing with the fault.
  static std::optional<ContentJson> read(const std::filesystem::path& file, std::vector<ContentFault>& faults);
  static std::optional<ContentJson> parse(std::string_view text, const std::filesystem::path& file,
                                          std::vector<ContentFault>& faults);
};

}  // namespace sky
