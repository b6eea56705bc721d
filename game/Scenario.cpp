#include "game/Scenario.h"

#include <fstream>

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
  std::ifstream in(file);
  if (!in) {
    problems.push_back(file.string() + ": cannot be read");
    return std::nullopt;
  }
  Scenario s;
  s.file_ = file;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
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
