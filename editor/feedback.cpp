/*
 * Gives the editor's acoustic signals and routes its texts to the message box. A tone holds up the
 * program until it has sounded.
 */
#include "editor/feedback.h"

#include "editor/text_store.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/message_box.h"

namespace editor {
namespace {

void Tone(int hz, int ms) {
  platform::Platform& p = platform::Current();
  p.speaker().Sound(hz);
  p.Delay(ms);
  p.speaker().NoSound();
}

}  // namespace

void Beep() {
  Tone(2200, 30);
}

void RefuseBeep() {
  Tone(990, 30);
  Tone(770, 30);
}

void ShowMessage(std::string_view text) {
  // The semicolon starts a new line in the box, and the empty key list leaves the choice of key
  // open.
  screen::MessageBox(std::string(text) + ";Taste drücken... CENTERTEXT"_cp437, "");
}

std::uint8_t Ask(std::string_view text, std::string_view keys) {
  // The answer is one of the keys passed in, so callers compare it with capitals such as 'J'.
  return screen::MessageBox(text, keys);
}

void LineCountMessage() {
  ShowMessage("Dokument kann bis zu " + std::to_string(MaxLines()) + " Zeilen enthalten.");
}

void LineTooLongMessage() {
  ShowMessage(" Zeile zu lang... Nur 254 Zeichen sind erlaubt.");
}

}  // namespace editor
