/*
 * Tries tests in order until one matches: letters and digits by their place on the keyboard, other
 * keys by meaning, and the rest unchanged.
 */
#include "engine/input/BrowserKeyName.h"

#include <cctype>

namespace sky {

namespace {

constexpr int kRight = 2;
constexpr int kKeypad = 3;

}  // namespace

std::string browserKeyName(const std::string& key, const std::string& code, int location) {
  // "KeyW" has four characters, so what follows the prefix is "W".
  if (code.size() == 4 && code.rfind("Key", 0) == 0) return code.substr(3);
  if (code.size() == 6 && code.rfind("Digit", 0) == 0) return code.substr(5);
  const std::string side = location == kRight ? "Right " : "Left ";
  // Must come before the one-character case, which would return the blank itself.
  if (key == " ") return "Space";
  if (key == "Enter") return location == kKeypad ? "Keypad Enter" : "Return";
  if (key == "ArrowLeft") return "Left";
  if (key == "ArrowRight") return "Right";
  if (key == "ArrowUp") return "Up";
  if (key == "ArrowDown") return "Down";
  if (key == "Shift") return side + "Shift";
  if (key == "Control") return side + "Ctrl";
  if (key == "Alt") return side + "Alt";
  if (key.size() == 1) return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))));
  return key;  // Escape, Tab, Backspace, F1 ... F12 are spelt alike
}

}  // namespace sky
