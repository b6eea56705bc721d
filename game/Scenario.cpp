/*
 * Reads a scenario file into numbered steps, one for each good line that holds words. read loads
 * the file within a size limit and passes its text to parse, which cuts it into lines and has
 * splitWords break each into words. A bad line adds a problem and is left out while the rest is
 * still read, so one pass reports them all; parse returns a scenario even then, and only the
 * problems list tells that lines are absent from it.
 */
#include "game/Scenario.h"

#include <algorithm>

#include "engine/core/BoundedFile.h"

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
    // Reached only outside quotes, so a # inside quotes is kept as text. A bare word also stops at
    // one: jump#high gives the word jump and a comment.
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
        // Only a quote or a backslash can be escaped; before another character the backslash is
        // kept as it stands.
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
    // A pair of quotes with nothing between them still counts as a word, an empty one.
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
  auto text = BoundedFile::read(file, kMaxBytes);
  if (auto* refused = std::get_if<BoundedFile::Refusal>(&text)) {
    switch (refused->kind) {
      case BoundedFile::Refused::NotRegular: refused->why += "; a scenario is read from a file"; break;
      case BoundedFile::Refused::TooLarge:
        refused->why = "is larger than a scenario file may be (" + std::to_string(kMaxBytes >> 20) + " MiB)";
        break;
      default: break;
    }
    problems.push_back(file.string() + ": " + refused->why);
    return std::nullopt;
  }
  return parse(std::get<std::string>(text), file, problems);
}

std::optional<Scenario> Scenario::parse(std::string_view text, const std::filesystem::path& file,
                                        std::vector<std::string>& problems) {
  Scenario s;
  s.file_ = file;
  int n = 0;
  for (std::size_t start = 0; start < text.size();) {
    // A last line without a newline ends with the text: find gives npos and min picks the size.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line(text.substr(start, end - start));
    start = end + 1;
    // Counted before a line can be skipped, so the numbers match the file.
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
