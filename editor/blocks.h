// The block commands: marking, hiding, going to the block, copying,
// moving and deleting it, and the two primitives they share with reading
// a file into the text. None of them makes a line longer than kMaxLine:
// what would is refused with the line-length message, never cut.
#pragma once

#include <string>
#include <vector>

namespace editor {

void MarkBlockBegin();  // ^K B, F7
void MarkBlockEnd();    // ^K K, F8
void HideBlock();       // ^K H, Shift+F8: hides a marked block, shows a hidden one
void GoBlockBegin();    // ^Q B
void GoBlockEnd();      // ^Q K
void CopyBlock();       // ^K C
void MoveBlock();       // ^K V
void DeleteBlock();     // ^K Y

// The marked text: the parts between its line breaks (a block of whole
// lines ends with an empty part after the last break).
std::vector<std::string> BlockParts();

// Inserts the parts at the cursor (parts.size() - 1 line breaks) and marks
// them as the block; the cursor stays. Lines that would grow past kMaxLine
// are split when `split` is set, otherwise the whole insertion is refused
// with the line-length message. False, with the text unchanged, when it
// was refused or the line table or the heap cannot take it (the message
// was shown).
bool InsertParts(const std::vector<std::string>& parts, bool split);

// Keeps the block on its text when `delta` characters were inserted
// (positive) or deleted (negative) at `column` of `line`: a block starting
// at the column starts behind inserted characters, and a place inside
// deleted ones comes to the column.
void BlockColumnsMoved(int line, int column, int delta);
// Keeps the block on its text when `line` was split before its character
// `at` (0-based) and the new line below it, already in the table, got
// `indent` blanks before the text that moved there. A block starting at
// the split moves with its first character; one ending there stays.
void BlockLineSplit(int line, int at, int indent);
// Keeps the block on its text when the line below `line` is appended to
// it at character `at` (0-based); called before that line is deleted. A
// place beyond the end of `line` comes to the join, so that a block
// taking the line break that goes loses nothing else.
void BlockLinesJoining(int line, int at);

}  // namespace editor
