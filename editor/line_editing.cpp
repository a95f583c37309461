/*
 * Carries out the editing keys on the line at the cursor. Changes within a line are made on a copy
 * and handed to StoreLine; only when it accepts them are TextChanged called and the block marks
 * shifted, so a refused edit leaves the text as it was. Ed.column counts from 1 and may stand
 * behind the end of the line, which is why string positions are column - 1 and lines are padded
 * when needed. A soft break mark at the end of a line is not part of its visible text and is
 * handled separately.
 */
#include "editor/line_editing.h"

#include <algorithm>
#include <string>

#include "editor/blocks.h"
#include "editor/editor_state.h"
#include "editor/feedback.h"
#include "editor/movement.h"
#include "editor/text_store.h"
#include "editor/word_wrap.h"
#include "memo/memo_lines.h"

namespace editor {
namespace {

constexpr std::uint8_t kRubout = 127;

void TrimTrailingBlanks(std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
}

// Characters are code page 437 codes, so umlauts and ß are listed singly. Anything else, such as
// '-' or '_', ends a word.
bool WordChar(std::uint8_t c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  switch (c) {
    case 129:  // ü
    case 132:  // ä
    case 142:  // Ä
    case 148:  // ö
    case 153:  // Ö
    case 154:  // Ü
    case 225:  // ß
      return true;
    default:
      return false;
  }
}

// Joins the next line to the current one at the cursor column: the line is
// padded to the cursor and loses its SoftBreakMark (word wrap on). Refused
// (nothing changes) when the result would be too long.
void JoinNextLine() {
  if (Ed.line >= LineCount()) return;
  std::string text = LineText(Ed.line);
  const std::size_t mark = SoftMark(text);
  if (mark != std::string::npos) text.erase(mark, 1);
  if (text.size() < static_cast<std::size_t>(Ed.column - 1)) {
    text.resize(static_cast<std::size_t>(Ed.column - 1), ' ');
  }
  // Where the next line's text begins, for the block marks. With the cursor in column 6, "abc" is
  // padded to 5 characters and "xyz" follows at 5: "abc  xyz".
  const int at = static_cast<int>(text.size());
  text += LineText(Ed.line + 1);
  // Up to here only the copy has changed, so returning refuses the join without a trace.
  if (text.size() > kMaxLine || !StoreLine(Ed.line, text)) return;
  // The marks follow in the order of the edits: first the removed soft break mark, then the join,
  // which is reported while the next line still exists.
  if (mark != std::string::npos) BlockColumnsMoved(Ed.line, static_cast<int>(mark) + 1, -1);
  BlockLinesJoining(Ed.line, at);
  DeleteLineAt(Ed.line + 1);
  TextChanged();
}

bool Editable() {
  return !Ed.no_edit;
}

}  // namespace

void TypeChar(std::uint8_t ch) {
  if (!Editable()) return;
  if (ch == kRubout) return Backspace();
  std::string text = LineText(Ed.line);
  const bool marked = memo::SoftBreakMarks && !text.empty() && text.back() == memo::kSoftBreakMark;
  // The mark is taken off so that the character lands before it, and put back after the trimming.
  if (marked) text.pop_back();
  const std::size_t at = static_cast<std::size_t>(Ed.column - 1);
  if (text.size() < at) text.resize(at, ' ');
  if (Ed.insert || at == text.size()) {
    text.insert(at, 1, static_cast<char>(ch));
  } else {
    text[at] = static_cast<char>(ch);
  }
  // A blank typed at the end is thus not stored, yet the cursor moves on: "ab" plus a blank stays
  // "ab" with column 4, and a following 'c' pads the line to "ab c".
  TrimTrailingBlanks(text);
  if (marked) text.push_back(memo::kSoftBreakMark);
  if (Ed.column >= kMaxColumn || text.size() > kMaxLine || !StoreLine(Ed.line, text)) {
    return RefuseBeep();
  }
  TextChanged();
  // Overwriting moves no text, so the block columns stay.
  if (Ed.insert) BlockColumnsMoved(Ed.line, Ed.column, 1);
  ++Ed.column;
  KeepCursorInView();
  // The column is already advanced: with a wrap width of 70, a character typed in column 70
  // triggers the wrap.
  if (memo::SoftBreakMarks && Ed.column - 1 >= Ed.wrap_width) WrapTypedWord();
}

// Leaves Ed.line on the first half and sets only the column; the callers place the cursor. "
// foo bar" split in column 9 gives "    foo " and "    bar", with column 5.
bool SplitAtCursor() {
  const std::string text = LineText(Ed.line);
  const std::size_t at = std::min(static_cast<std::size_t>(Ed.column - 1), text.size());
  const std::string first = text.substr(0, at);
  const std::string rest = text.substr(at);
  const std::size_t indent_at = first.find_first_not_of(' ');
  std::size_t indent = indent_at == std::string::npos ? 0 : indent_at;
  // The indent gives way when the rest of the line needs the room, so the new line stays within
  // kMaxLine.
  indent = std::min(indent, kMaxLine - rest.size());
  if (!InsertLineAt(Ed.line + 1)) {
    LineCountMessage();
    return false;
  }
  // If either half is refused, the inserted line is removed and the old text put back, so false
  // means an unchanged text.
  if (!StoreLine(Ed.line + 1, std::string(indent, ' ') + rest) || !StoreLine(Ed.line, first)) {
    DeleteLineAt(Ed.line + 1);
    StoreLine(Ed.line, text);
    RefuseBeep();
    return false;
  }
  TextChanged();
  BlockLineSplit(Ed.line, static_cast<int>(at), static_cast<int>(indent));
  Ed.column = static_cast<int>(indent) + 1;
  return true;
}

// In overwrite mode Enter only moves to the next line, adding one at the end of the text; when
// editing is barred it just moves.
void NewLine() {
  if (!Ed.insert || !Editable()) {
    if (Ed.line == LineCount() && Editable() && !InsertLineAt(Ed.line + 1)) {
      LineCountMessage();
      return;
    }
    if (Ed.line < LineCount()) ++Ed.line;
    LineStart();
    KeepCursorInView();
    return;
  }
  if (Ed.line >= MaxLines()) return LineCountMessage();
  const int line = Ed.line;
  if (!SplitAtCursor()) return;
  Ed.line = line + 1;
  Ed.first_column = 1;
  KeepCursorInView();
}

// Unlike NewLine, the cursor stays where it was, in front of the break.
void SplitLine() {
  if (!Editable()) return;
  const int column = Ed.column;
  if (!SplitAtCursor()) return;
  Ed.column = column;
  KeepCursorInView();
}

// The stops are the word starts of the line above: over "one  two", column 1 leads to column 6.
// Without a further word there, nothing happens.
void Tab() {
  if (!Editable() || Ed.line == 1) return;
  const std::string& above = LineText(Ed.line - 1);
  std::size_t i = static_cast<std::size_t>(Ed.column - 1);
  while (i < above.size() && above[i] != ' ') ++i;
  while (i < above.size() && above[i] == ' ') ++i;
  if (i >= above.size()) return;
  const int target = static_cast<int>(i) + 1;
  if (!Ed.insert) {
    Ed.column = target;
    KeepCursorInView();
    return;
  }
  std::string text = LineText(Ed.line);
  const std::size_t at = static_cast<std::size_t>(Ed.column - 1);
  if (at >= TextLength(text)) {
    // Blanks at the end are not kept: the cursor only moves.
    Ed.column = target;
  } else {
    const int column = Ed.column;
    // Stops early when the line is full, so the cursor may end short of the target; the block
    // marks move by the blanks really inserted.
    while (Ed.column < target && text.size() < kMaxLine) {
      text.insert(static_cast<std::size_t>(Ed.column - 1), 1, ' ');
      ++Ed.column;
    }
    if (!StoreLine(Ed.line, text)) {
      Ed.column = column;
      return RefuseBeep();
    }
    TextChanged();
    BlockColumnsMoved(Ed.line, column, Ed.column - column);
  }
  KeepCursorInView();
}

// Behind the text or on the soft break mark there is no character to delete, so the next line is
// joined. The callers check Editable first.
void DeleteAtCursor() {
  std::string text = LineText(Ed.line);
  const std::size_t at = static_cast<std::size_t>(Ed.column - 1);
  const std::size_t mark = SoftMark(text);
  if (at >= text.size() || at == mark) return JoinNextLine();
  text.erase(at, 1);
  if (!StoreLine(Ed.line, text)) return;
  TextChanged();
  BlockColumnsMoved(Ed.line, Ed.column, -1);
}

void DeleteChar() {
  if (!Editable()) return;
  const std::string& text = LineText(Ed.line);
  const std::size_t at = static_cast<std::size_t>(Ed.column - 1);
  // Without word wrap, Del does not join lines; Backspace still can, as it calls DeleteAtCursor
  // directly.
  if (!memo::SoftBreakMarks && at >= text.size()) return;
  DeleteAtCursor();
}

void Backspace() {
  if (!Editable()) return;
  if (Ed.column > 1) {
    CharLeft();
    DeleteAtCursor();
    return;
  }
  if (Ed.line == 1) return;
  const std::string& current = LineText(Ed.line);
  --Ed.line;
  LineEnd();
  const std::string& above = LineText(Ed.line);
  // A full line can take nothing: End stands on its last character, which
  // must not be deleted instead.
  if (SoftMark(above) == std::string::npos && above.size() >= kMaxLine) return;
  // Without word wrap the two lines are joined with one blank between.
  if (!memo::SoftBreakMarks && !above.empty() && !current.empty() &&
      Ed.column < static_cast<int>(kMaxLine)) {
    // One column further makes JoinNextLine pad the line by a blank: from column 3 behind "ab",
    // the line "cd" joins as "ab cd".
    ++Ed.column;
  }
  DeleteAtCursor();
  KeepCursorInView();
}

// Takes one run at a time: on "foo  bar" in column 1 the first call leaves "  bar", the second
// "bar". An empty line is deleted whole, and behind the text the next line is joined.
void DeleteWord() {
  if (!Editable()) return;
  std::string text = LineText(Ed.line);
  if (text.empty()) return DeleteLine();
  const std::size_t at = static_cast<std::size_t>(Ed.column - 1);
  const std::size_t length = TextLength(text);
  if (at >= length) return DeleteAtCursor();
  std::size_t end = at;
  if (text[at] == ' ') {
    while (end < length && text[end] == ' ') ++end;
  } else {
    while (end < length && WordChar(static_cast<std::uint8_t>(text[end]))) ++end;
    // A character that is neither blank nor part of a word goes alone; without this step nothing
    // would be deleted.
    if (end == at) ++end;
  }
  text.erase(at, end - at);
  if (!StoreLine(Ed.line, text)) return;
  TextChanged();
  BlockColumnsMoved(Ed.line, Ed.column, -static_cast<int>(end - at));
}

void DeleteLine() {
  if (!Editable()) return;
  DeleteLineAt(Ed.line);
  TextChanged();
  Ed.column = 1;
  Ed.first_column = 1;
  KeepCursorInView();
}

void ToggleInsert() {
  Ed.insert = !Ed.insert;
}

}  // namespace editor
