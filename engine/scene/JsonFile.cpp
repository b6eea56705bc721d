#include "engine/scene/JsonFile.h"

#include <fstream>
#include <string>

namespace sky {

namespace {

using json = nlohmann::json;

// "line 3, column 5" of the character at offset, both counted from 1.
std::string lineAndColumn(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// Walks the text without building anything: finds the first syntax error (with where it is)
// and the first list or object nested deeper than the limit (with its JSON pointer).
class Checker final : public json::json_sax_t {
 public:
  explicit Checker(std::string_view text) : text_(text) {}

  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override { return open(false); }
  bool key(string_t& name) override {
    open_.back().key = name;
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(true); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
    if (e.id == 406) {
      // A number out of a double's range: the parser's text names the number but not where it is.
      const std::size_t start = position >= token.size() ? position - token.size() : 0;
      fault = "not valid JSON: the number " + token + " at " + lineAndColumn(text_, start) +
              " is too large (the most a number can be is about 1.8e308)";
      return false;
    }
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the tag.
    std::string_view what = e.what();
    if (const auto close = what.find("] "); close != std::string_view::npos) what.remove_prefix(close + 2);
    fault = "not valid JSON: " + std::string(what);
    return false;
  }

  std::string fault;
  std::string pointer;

 private:
  struct Open {
    bool list;
    std::size_t next = 0;   // in a list: the index of the next entry
    std::string key;        // in an object: the key of the entry being read
    std::size_t at = 0;     // in a list: the index of the entry being read
  };

  bool value() {
    if (!open_.empty() && open_.back().list) open_.back().at = open_.back().next++;
    return true;
  }
  bool open(bool list) {
    value();
    if (open_.size() >= static_cast<std::size_t>(JsonFile::kMaxDepth)) {
      json::json_pointer where;
      for (const Open& o : open_) where = o.list ? where / o.at : where / o.key;
      pointer = where.to_string();
      fault = "nests lists and objects more than " + std::to_string(JsonFile::kMaxDepth) +
              " levels deep (the most a content file may)";
      return false;
    }
    open_.push_back(Open{list, 0, {}, 0});
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  std::string_view text_;
  std::vector<Open> open_;
};

}  // namespace

std::optional<json> JsonFile::read(const std::filesystem::path& file, std::vector<ContentFault>& faults) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    faults.push_back({file.string(), "", "no such file"});
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  // One byte past the limit is enough to know the file is too large, whatever its size says.
  std::string text(kMaxBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad() || (!in && !in.eof())) {
    faults.push_back({file.string(), "", "cannot be read"});
    return std::nullopt;
  }
  text.resize(static_cast<std::size_t>(in.gcount()));
  return parse(text, file, faults);
}

std::optional<json> JsonFile::parse(std::string_view text, const std::filesystem::path& file,
                                    std::vector<ContentFault>& faults) {
  if (text.size() > kMaxBytes) {
    faults.push_back({file.string(), "",
                      "is larger than " + std::to_string(kMaxBytes) + " bytes, the most a content file may be"});
    return std::nullopt;
  }
  Checker checker(text);
  if (!json::sax_parse(text, &checker)) {
    faults.push_back({file.string(), checker.pointer, checker.fault});
    return std::nullopt;
  }
  // The checker saw every token, so this cannot fail; parse errors still never escape.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    faults.push_back({file.string(), "", "not valid JSON"});
    return std::nullopt;
  }
  return doc;
}

}  // namespace sky
