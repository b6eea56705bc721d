#pragma once
// A browser's key (KeyboardEvent key, code and location) by the name the desktop gives the same
// key, which is what content binds ("A", "Space", "Return", "Left Shift", "Escape", "Left").
// Letters and digits go by their place on the keyboard (code), so W A S D are where they are
// whatever the layout; the rest by what the key is. Plain text in, so it is tested on the
// desktop too; the browser backend (platform/web) uses it.
#include <string>

namespace sky {

// location: the DOM's numbers (0 standard, 1 left, 2 right, 3 numeric keypad).
std::string browserKeyName(const std::string& key, const std::string& code, int location);

}  // namespace sky
