/*
 * Types a message into a text box piece by piece. ShowDlgBar splits it into characters, empties
 * the box and starts the sequence that refills it.
 */
#include "mission/Dialough.h"

#include "engine/ui/Text.h"

namespace sky {

SKY_DESCRIBE(Dialough, d) {
  SKY_FIELD(d, TimePause);
  SKY_FIELD(d, Complete_Text);
  SKY_FIELD(d, CharText);
  SKY_FIELD(d, DlgBar_Text);
  d.handler("ShowDlgBar", &Dialough::ShowDlgBar);
}

std::vector<std::string> Dialough::charactersOf(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    // Counts the bytes of one character: "é" is C3 A9, so n ends at 2 and both bytes stay
    // together.
    std::size_t n = 1;
    // Continuation bytes (10xxxxxx) stay with the byte that leads them.
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

void Dialough::ShowDlgBar(std::string message) {
  CharText = charactersOf(message);
  Complete_Text.clear();
  DlgBar_Text->text.clear();
  DlgBar_Text->setEnabled(true);
  // A sequence started earlier goes on beside this one.
  typeText();
}

TimedSequence Dialough::typeText() {
  // Runs one pass beyond the last character, which adds nothing and only waits: three characters
  // give four waits, an empty message one.
  for (std::size_t i = 0; i <= CharText.size(); ++i) {
    if (i < CharText.size()) {
      Complete_Text += CharText[i];
      DlgBar_Text->text = Complete_Text;
    }
    co_await wait(TimePause);
  }
}

}  // namespace sky
