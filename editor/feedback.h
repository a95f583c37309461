// The editor's sounds and messages. Messages go to the message box with
// the key prompt: a line "Taste drücken..." below the text, centred.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace editor {

// A key without a command: 2200 Hz for 30 ms.
void Beep();
// A character the line cannot take: 990 Hz, then 770 Hz, 30 ms each.
void RefuseBeep();
// Shows the text with the key prompt and waits for a key.
void ShowMessage(std::string_view text);
// Asks with the message box; the answer key, upper-cased.
std::uint8_t Ask(std::string_view text, std::string_view keys);
// "Dokument kann bis zu <max> Zeilen enthalten."
void LineCountMessage();
// " Zeile zu lang... Nur 254 Zeichen sind erlaubt.": a change that would
// make a line longer than a line may be is refused.
void LineTooLongMessage();

}  // namespace editor
