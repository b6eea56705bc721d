#pragma once
// Every key name the input layer can be given, as the desktop's keyboard names them and the
// browser's keys are translated to (BrowserKeyName): letters, digits, F1-F12, "Space",
// "Return", "Escape", "Left Shift", "Left", "Keypad 1", punctuation as its character. Content
// and scenario files name keys by these; a name outside the list is a slip to point out.
#include <string>
#include <string_view>
#include <vector>

namespace sky {

const std::vector<std::string>& keyNames();
bool isKeyName(std::string_view name);

}  // namespace sky
