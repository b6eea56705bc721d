#pragma once
// Where a value sits in its content file, as a chain of steps from the top (keys of objects,
// indexes of lists): its text, a JSON pointer ("/objects/3/name"), is built only when a message
// needs it, so reading a file builds no pointer text for what has no fault.
//
// A place refers to the place it extends and to its key's characters: both must outlive it. A
// chain written in one expression (`at / "fields" / key`) lives to the end of that expression,
// so pass it straight to a call; a place kept longer extends only places kept as long.
#include <cstddef>
#include <string>
#include <string_view>

namespace sky {

class JsonPlace {
 public:
  // The document itself: the empty pointer.
  JsonPlace() = default;
  // A place given by its pointer text, such as one kept from an earlier message.
  static JsonPlace fromText(std::string_view pointer) { return JsonPlace(nullptr, Step::Text, pointer, 0); }

  // (The document itself adds nothing, so a step from it does not refer to it.)
  JsonPlace operator/(std::string_view key) const { return JsonPlace(upFor(), Step::Key, key, 0); }
  JsonPlace operator/(std::size_t index) const { return JsonPlace(upFor(), Step::Index, {}, index); }

  // The JSON pointer: each key with "~" written "~0" and "/" written "~1".
  std::string text() const {
    std::string out;
    appendTo(out);
    return out;
  }

 private:
  enum class Step { None, Text, Key, Index };
  JsonPlace(const JsonPlace* up, Step step, std::string_view key, std::size_t index)
      : up_(up), step_(step), key_(key), index_(index) {}

  const JsonPlace* upFor() const { return step_ == Step::None ? nullptr : this; }

  void appendTo(std::string& out) const {
    if (up_) up_->appendTo(out);
    switch (step_) {
      case Step::None: break;
      case Step::Text: out += key_; break;
      case Step::Key:
        out += '/';
        for (const char c : key_) {
          if (c == '~')
            out += "~0";
          else if (c == '/')
            out += "~1";
          else
            out += c;
        }
        break;
      case Step::Index:
        out += '/';
        out += std::to_string(index_);
        break;
    }
  }

  const JsonPlace* up_ = nullptr;
  Step step_ = Step::None;
  std::string_view key_;
  std::size_t index_ = 0;
};

}  // namespace sky
