#pragma once
// Builds one JSON value from the reader's events, for what is taken whole rather than built
// from as it comes: a field's value, a small file. Of two equal keys in an object the last wins.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/scene/ContentJson.h"

namespace sky {

class JsonValueBuilder final : public ContentJson::json_sax_t {
 public:
  bool null() override { return put(nullptr); }
  bool boolean(bool v) override { return put(v); }
  bool number_integer(number_integer_t v) override { return put(v); }
  bool number_unsigned(number_unsigned_t v) override { return put(v); }
  bool number_float(number_float_t v, const string_t&) override { return put(v); }
  bool string(string_t& v) override { return put(std::move(v)); }
  bool binary(binary_t& v) override { return put(ContentJson::binary(std::move(v))); }
  bool start_object(std::size_t) override {
    open_.push_back(place(ContentJson::object()));
    return true;
  }
  bool key(string_t& name) override {
    key_ = std::move(name);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override {
    open_.push_back(place(ContentJson::array()));
    return true;
  }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

  // The value is whole: a plain value, or a list or object closed again.
  bool complete() const { return started_ && open_.empty(); }
  ContentJson take() {
    started_ = false;
    return std::move(value_);
  }

 private:
  // Where the text puts the value: the value itself, the next entry of the open list, or the
  // open object's entry under the last key. A list's entries move as it grows, but only the
  // last one can be open.
  template <class V>
  ContentJson* place(V&& v) {
    if (open_.empty()) {
      value_ = ContentJson(std::forward<V>(v));
      started_ = true;
      return &value_;
    }
    ContentJson& at = *open_.back();
    if (at.is_array()) return &at.get_ref<ContentJson::array_t&>().emplace_back(std::forward<V>(v));
    return &(at[key_] = ContentJson(std::forward<V>(v)));
  }
  template <class V>
  bool put(V&& v) {
    place(std::forward<V>(v));
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  ContentJson value_;
  bool started_ = false;
  std::vector<ContentJson*> open_;
  string_t key_;
};

}  // namespace sky
