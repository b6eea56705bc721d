#include "engine/scene/JsonFile.h"

#include <algorithm>
#include <variant>

#include "engine/core/BoundedFile.h"
#include "engine/scene/JsonValueBuilder.h"

namespace sky {

namespace {

using json = ContentJson;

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

// Passes each event on, keeping where in the text it is, so a syntax error is told with its
// line and column and the list or object that nests too deep with its JSON pointer.
class Checked final : public json::json_sax_t {
 public:
  Checked(std::string_view text, json::json_sax_t& to) : text_(text), to_(to) {}

  bool null() override { return entry() && to_.null(); }
  bool boolean(bool v) override { return entry() && to_.boolean(v); }
  bool number_integer(number_integer_t v) override { return entry() && to_.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) override { return entry() && to_.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& s) override { return entry() && to_.number_float(v, s); }
  bool string(string_t& v) override { return entry() && to_.string(v); }
  bool binary(binary_t& v) override { return entry() && to_.binary(v); }
  bool start_object(std::size_t n) override { return open(false) && to_.start_object(n); }
  bool key(string_t& name) override {
    open_.back().key = name;
    return to_.key(name);
  }
  bool end_object() override {
    open_.pop_back();
    return to_.end_object();
  }
  bool start_array(std::size_t n) override { return open(true) && to_.start_array(n); }
  bool end_array() override {
    open_.pop_back();
    return to_.end_array();
  }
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
    std::size_t entries = 0;  // in a list: how many have begun
    std::string key;          // in an object: the key of the entry being read
  };

  // A value begins: in a list, it is the next entry.
  bool entry() {
    if (!open_.empty() && open_.back().list) ++open_.back().entries;
    return true;
  }
  bool open(bool list) {
    entry();
    if (open_.size() >= static_cast<std::size_t>(JsonFile::kMaxDepth)) {
      json::json_pointer where;
      for (const Open& o : open_) where = o.list ? where / (o.entries - 1) : where / o.key;
      pointer = where.to_string();
      fault = "nests lists and objects more than " + std::to_string(JsonFile::kMaxDepth) +
              " levels deep (the most a content file may)";
      return false;
    }
    open_.push_back(Open{list, 0, {}});
    return true;
  }

  std::string_view text_;
  json::json_sax_t& to_;
  std::vector<Open> open_;
};

}  // namespace

std::optional<std::string> JsonFile::readText(const std::filesystem::path& file, std::vector<ContentFault>& faults) {
  auto text = BoundedFile::read(file, kMaxBytes);
  if (auto* refused = std::get_if<BoundedFile::Refusal>(&text)) {
    switch (refused->kind) {
      case BoundedFile::Refused::Missing: refused->why = "no such file"; break;
      case BoundedFile::Refused::TooLarge:
        refused->why = "is larger than " + std::to_string(kMaxBytes) + " bytes, the most a content file may be";
        break;
      default: break;
    }
    faults.push_back({file.string(), "", std::move(refused->why)});
    return std::nullopt;
  }
  return std::move(std::get<std::string>(text));
}

bool JsonFile::parse(std::string_view text, const std::filesystem::path& file, Events& events,
                     std::vector<ContentFault>& faults) {
  if (text.size() > kMaxBytes) {
    faults.push_back({file.string(), "",
                      "is larger than " + std::to_string(kMaxBytes) + " bytes, the most a content file may be"});
    return false;
  }
  Checked checked(text, events);
  if (json::sax_parse(text, &checked)) return true;
  if (!checked.fault.empty()) faults.push_back({file.string(), std::move(checked.pointer), std::move(checked.fault)});
  return false;
}

std::optional<json> JsonFile::read(const std::filesystem::path& file, std::vector<ContentFault>& faults) {
  const auto text = readText(file, faults);
  if (!text) return std::nullopt;
  return parse(*text, file, faults);
}

std::optional<json> JsonFile::parse(std::string_view text, const std::filesystem::path& file,
                                    std::vector<ContentFault>& faults) {
  JsonValueBuilder value;
  if (!parse(text, file, value, faults)) return std::nullopt;
  return value.take();
}

}  // namespace sky
