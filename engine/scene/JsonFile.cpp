#include "engine/scene/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <unordered_map>

#include "engine/scene/JsonQuickParser.h"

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

// Builds the document in one pass over the text, stopping at the first syntax error (with
// where it is) or the first list or object nested deeper than the limit (with its JSON pointer).
class Reader final : public json::json_sax_t {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool null() override { return put(nullptr) != nullptr; }
  bool boolean(bool v) override { return put(v) != nullptr; }
  bool number_integer(number_integer_t v) override { return put(v) != nullptr; }
  bool number_unsigned(number_unsigned_t v) override { return put(v) != nullptr; }
  bool number_float(number_float_t v, const string_t&) override { return put(v) != nullptr; }
  bool string(string_t& v) override { return put(std::move(v)) != nullptr; }
  bool binary(binary_t& v) override { return put(json::binary(std::move(v))) != nullptr; }
  bool start_object(std::size_t) override {
    // Room for the keys most content objects have, so filling one allocates once.
    json empty(json::value_t::object);
    empty.get_ref<json::object_t&>().reserve(kKeysExpected);
    return open(std::move(empty));
  }
  bool key(string_t& name) override {
    open_.back().key = std::move(name);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(json::array()); }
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

  json doc;
  std::string fault;
  std::string pointer;

 private:
  static constexpr std::size_t kKeysExpected = 4;
  static constexpr std::size_t kKeysWalked = 16;

  struct Open {
    json* value;
    std::string key;  // in an object: the key of the entry being read
    // In an object of kKeysWalked entries or more: where each key's entry is.
    std::unordered_map<std::string, std::size_t> index;
  };

  // Puts a value where the text has it: the document itself, the next entry of the open list,
  // or the open object's entry under the last key (the last of two equal keys wins).
  template <class V>
  json* put(V&& v) {
    if (open_.empty()) {
      doc = json(std::forward<V>(v));
      return &doc;
    }
    Open& o = open_.back();
    if (auto* list = o.value->get_ptr<json::array_t*>()) return &list->emplace_back(std::forward<V>(v));
    // The entries stay in the file's order; a repeated key's value replaces the first one's.
    auto& entries = o.value->get_ref<json::object_t&>();
    if (json* again = entryFor(o, entries)) {
      *again = json(std::forward<V>(v));
      return again;
    }
    return &entries.emplace_back(o.key, std::forward<V>(v)).second;  // the key stays for a fault's pointer
  }
  // The entry the open object already has under the key being read, if any: a walk over a
  // small object, a lookup in a large one, so no object costs more than its size allows.
  static json* entryFor(Open& o, json::object_t& entries) {
    if (entries.size() < kKeysWalked) {
      for (auto& entry : entries)
        if (entry.first == o.key) return &entry.second;
      return nullptr;
    }
    if (o.index.empty())
      for (auto entry = entries.begin(); entry != entries.end(); ++entry)
        o.index.emplace(entry->first, static_cast<std::size_t>(entry - entries.begin()));
    const auto [found, fresh] = o.index.try_emplace(o.key, entries.size());
    return fresh ? nullptr : &entries.begin()[static_cast<std::ptrdiff_t>(found->second)].second;
  }
  bool open(json empty) {
    if (open_.size() >= static_cast<std::size_t>(JsonFile::kMaxDepth)) {
      // Each open list's entry being read is its last; the innermost one's is still to come.
      json::json_pointer where;
      for (const Open& o : open_) {
        const std::size_t entries = o.value->is_array() ? o.value->size() : 0;
        where = o.value->is_array() ? where / (&o == &open_.back() ? entries : entries - 1) : where / o.key;
      }
      pointer = where.to_string();
      fault = "nests lists and objects more than " + std::to_string(JsonFile::kMaxDepth) +
              " levels deep (the most a content file may)";
      return false;
    }
    open_.push_back(Open{put(std::move(empty)), {}, {}});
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
  // Read in pieces up to one byte past the limit, which is enough to know the file is too
  // large, whatever its size says; the size only sets aside room.
  std::string text;
  const auto size = std::filesystem::file_size(file, ec);
  text.reserve(ec ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(size, kMaxBytes)) + 1);
  while (text.size() <= kMaxBytes && in) {
    const std::size_t at = text.size();
    text.resize(at + std::min<std::size_t>(64 * 1024, kMaxBytes + 1 - at));
    in.read(text.data() + at, static_cast<std::streamsize>(text.size() - at));
    text.resize(at + static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad() || (!in && !in.eof())) {
    faults.push_back({file.string(), "", "cannot be read"});
    return std::nullopt;
  }
  return parse(text, file, faults);
}

std::optional<json> JsonFile::parse(std::string_view text, const std::filesystem::path& file,
                                    std::vector<ContentFault>& faults) {
  if (text.size() > kMaxBytes) {
    faults.push_back({file.string(), "",
                      "is larger than " + std::to_string(kMaxBytes) + " bytes, the most a content file may be"});
    return std::nullopt;
  }
  // Well-formed content takes the quick path; anything else is read again by the library, for
  // its exact message.
  Reader quick(text);
  switch (quickParseJson(text, quick)) {
    case JsonQuick::Done: return std::move(quick.doc);
    case JsonQuick::Stopped:
      faults.push_back({file.string(), quick.pointer, quick.fault});
      return std::nullopt;
    case JsonQuick::GaveUp: break;
  }
  Reader reader(text);
  if (!json::sax_parse(text, &reader)) {
    faults.push_back({file.string(), reader.pointer, reader.fault});
    return std::nullopt;
  }
  return std::move(reader.doc);
}

}  // namespace sky
