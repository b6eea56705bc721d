/*
 * Builds the list of key names on first use and looks names up in it.
 */
#include "engine/input/KeyNames.h"

#include <algorithm>

namespace sky {

const std::vector<std::string>& keyNames() {
  // A local static is filled only once, even if threads race for the first call, so callers can
  // keep the returned reference.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (char c = 'A'; c <= 'Z'; ++c) list.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) list.emplace_back(1, c);
    for (int f = 1; f <= 12; ++f) list.push_back("F" + std::to_string(f));
    for (const char* name :
         {"Space", "Return", "Escape", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
          "Left", "Right", "Up", "Down", "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt",
          "Right Alt", "CapsLock", "Keypad Enter", "-", "=", "[", "]", "\\", ";", "'", ",", ".", "/", "`"})
      list.emplace_back(name);
    for (char c = '0'; c <= '9'; ++c) list.push_back(std::string("Keypad ") + c);
    return list;
  }();
  return names;
}

bool isKeyName(std::string_view name) {
  const auto& names = keyNames();
  // The match is exact, case included: "Space" is found and "space" is not.
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace sky
