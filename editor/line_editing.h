// The commands that change lines: typing, splitting and joining lines,
// deleting characters, words and lines, Tab, insert/overwrite and the
// literal next key. None of them does anything with "NOEDIT", and none
// makes a line longer than kMaxLine: what would is refused (the two-tone
// beep for a typed character), never cut.
#pragma once

#include <cstdint>

namespace editor {

// Types ch at the cursor (127 is Backspace), then wraps the word when word
// wrap is on.
void TypeChar(std::uint8_t ch);
// Enter: in insert mode splits the line at the cursor and goes to the
// indented new line; in overwrite mode goes to column 1 of the next line.
void NewLine();
// ^N: splits the line like Enter, the cursor stays.
void SplitLine();
void Tab();
// Del: the character at the cursor; beyond the line end (or on the
// SoftBreakMark) joins the next line, with word wrap off only on a
// character of the line.
void DeleteChar();
void Backspace();
void DeleteWord();
void DeleteLine();
void ToggleInsert();

// The deleting routine Del and Backspace share.
void DeleteAtCursor();
// Splits line at the cursor; the new line is indented like the first
// half. False when the line table is full (the message was shown) or
// memory ran short; nothing changed then.
bool SplitAtCursor();

}  // namespace editor
