#pragma once
// Dialough: the briefing's typing text box. ShowDlgBar reveals a message one character at a
// time, with a pause of TimePause (game time) after each character and once more after the last.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sky {

class Text;

class Dialough : public Component {
  SKY_COMPONENT(Dialough)
 public:
  float TimePause = 0.0001f;
  // Revealed so far.
  std::string Complete_Text;
  // The message being revealed, one character (UTF-8 sequence) per entry.
  std::vector<std::string> CharText;
  Ref<Text> DlgBar_Text;

  void ShowDlgBar(std::string message);
  TimedSequence typeText();

  // A text's characters, whole UTF-8 sequences each.
  static std::vector<std::string> charactersOf(const std::string& text);
};

}  // namespace sky
