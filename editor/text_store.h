// The editor's view of the text store: the shared memo line table
// (memo::MemoLines, MemoLineCount, MemoMaxLines). What stays true:
//   - the document has MemoLineCount lines, 1 <= MemoLineCount <=
//     the table's capacity; a line without storage reads as empty;
//   - no line holds more than kMaxLine characters: typing, joining, word
//     wrap and reading refuse or split, none of them cuts;
//   - a line is given storage only while the heap budget has more than
//     1000 bytes as one block (memo::MemoLowMemory otherwise).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace editor {

inline constexpr std::size_t kMaxLine = 254;

int LineCount();
// Line n (1-based), empty without storage.
const std::string& LineText(int n);
// Replaces line n; false (the line keeps its text) when memory is short or
// the text is longer than kMaxLine.
bool StoreLine(int n, std::string_view text);
// Inserts an empty line before line n (n = LineCount() + 1 appends); false
// when the table is full.
bool InsertLineAt(int n);
// Removes line n; the last remaining line is emptied instead.
void DeleteLineAt(int n);
// Every line holds nothing but blanks.
bool TextEmpty();
// Characters of a line's text: with word wrap on (memo::SoftBreakMarks)
// a line holding the SoftBreakMark ends at the mark.
std::size_t TextLength(const std::string& line);
// Position (0-based) of the SoftBreakMark that ends the line's text with
// word wrap on; npos otherwise.
std::size_t SoftMark(const std::string& line);
// Capacity of the line table (the line-count limit).
int MaxLines();

}  // namespace editor
