// SAY output: text and attributes written straight into the screen cells,
// never through the console. Positions follow the coordinate mode and are
// relative to the current text window.
#pragma once

#include <cstdint>
#include <string_view>

namespace forms {

// The text in SayColor at the position (row 0 is taken as 1); the cursor
// then stands one column after the text.
void Say(int column, int row, std::string_view text);
// Blanks in SayColor from the column to the right edge of the text window;
// the cursor stands at the position.
void ClearToEol(int column, int row);
// Paints fg + bg x 16 over count cells from the position on.
void ColorArea(int column, int row, int count, int fg, int bg);
// The primitive: absolute screen row and column, 1-based, no window offset.
void WriteAt(std::string_view text, int row, int column, std::uint8_t attr);

// Writes a non-empty text through the console at the cursor, then reads
// keys until none is waiting (an extended key counts as one).
void ShowAndWait(std::string_view text);
// Writes the text likewise, reads one key and returns its first code (the
// scan code of an extended key is read and dropped).
std::uint8_t ShowAndReadKey(std::string_view text);
// Asks a multitasker to refresh the display; the terminal needs none.
void RefreshScreen();

}  // namespace forms
