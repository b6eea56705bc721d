/*
 * Runs a table of browser key events through browserKeyName and compares the names, which must
 * match those used on the desktop; the code, where given, outranks the character typed.
 */
#include "engine/input/BrowserKeyName.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

TEST(BrowserKeyNameTest, GivesTheDesktopsNamesThatContentBinds) {
  struct Case {
    const char* key;
    const char* code;
    // As in the browser's KeyboardEvent: 0 is standard, 1 left, 2 right and 3 the numeric keypad.
    int location;
    const char* name;
  };
  const Case cases[] = {
      {"w", "KeyW", 0, "W"},            // by place: the same with Shift held, or on another layout
      {"W", "KeyW", 0, "W"},
      {"z", "KeyW", 0, "W"},
      {"!", "Digit1", 0, "1"},
      {" ", "Space", 0, "Space"},
      {"Enter", "Enter", 0, "Return"},
      {"Enter", "NumpadEnter", 3, "Keypad Enter"},
      {"Shift", "ShiftLeft", 1, "Left Shift"},
      {"Shift", "ShiftRight", 2, "Right Shift"},
      {"Control", "ControlLeft", 1, "Left Ctrl"},
      {"ArrowLeft", "ArrowLeft", 0, "Left"},
      {"ArrowDown", "ArrowDown", 0, "Down"},
      {"Escape", "Escape", 0, "Escape"},
      {"Tab", "Tab", 0, "Tab"},
      {"F1", "F1", 0, "F1"},
      {"q", "", 0, "Q"},                 // no code given: the key itself
  };
  for (const Case& c : cases) EXPECT_EQ(browserKeyName(c.key, c.code, c.location), c.name) << c.key << " " << c.code;
}

}  // namespace
}  // namespace sky
