/*
 * Moves the cursor (Ed.line, Ed.column, counted from 1) and scrolls the view (Ed.top,
 * Ed.first_column) after it. Most commands change the cursor and leave limits and scrolling to
 * KeepCursorInView; LineStart and TextStart set the view themselves. The column may stand beyond
 * the end of the text.
 */
#include "editor/movement.h"

#include <algorithm>
#include <string>

#include "editor/editor_state.h"
#include "editor/text_store.h"
#include "memo/memo_lines.h"

namespace editor {
namespace {

// The column End goes to: just past the text, at most 254; on the
// SoftBreakMark when the line holds one and word wrap is on.
int EndColumn(const std::string& text) {
  const std::size_t mark = SoftMark(text);
  if (mark != std::string::npos) return static_cast<int>(mark) + 1;
  return std::min(static_cast<int>(text.size()) + 1, static_cast<int>(kMaxLine));
}

}  // namespace

void KeepCursorInView() {
  // With 0 rows the scrolling below would put top one past the cursor line, hence at least 1.
  const int rows = std::max(Area.Rows(), 1);
  const int width = std::max(Area.Width(), 1);
  Ed.line = std::clamp(Ed.line, 1, LineCount());
  Ed.column = std::clamp(Ed.column, 1, kMaxColumn);
  if (Ed.top > Ed.line) Ed.top = Ed.line;
  if (Ed.line >= Ed.top + rows) Ed.top = Ed.line - rows + 1;
  Ed.top = std::max(Ed.top, 1);
  if (Ed.first_column > Ed.column) Ed.first_column = Ed.column;
  if (Ed.column >= Ed.first_column + width) Ed.first_column = Ed.column - width + 1;
}

void CharLeft() {
  if (Ed.column > 1) --Ed.column;
  KeepCursorInView();
}

void CharRight() {
  if (Ed.column < kMaxColumn) ++Ed.column;
  KeepCursorInView();
}

void LineUp() {
  if (Ed.line > 1) --Ed.line;
  KeepCursorInView();
}

void LineDown() {
  if (Ed.line < LineCount()) ++Ed.line;
  KeepCursorInView();
}

void WordRight() {
  const std::string& text = LineText(Ed.line);
  const int length = static_cast<int>(TextLength(text));
  if (Ed.column > length) {
    if (Ed.line < LineCount()) {
      ++Ed.line;
      Ed.column = 1;
    }
    KeepCursorInView();
    return;
  }
  const int limit = memo::SoftBreakMarks ? std::max(Ed.wrap_width, length + 1) : length + 1;
  // Passes the rest of the word, then the blanks: in "ab  cd" column 1 goes to 5, and from there
  // to 7, just past the text.
  int i = Ed.column - 1;
  while (i < length && text[static_cast<std::size_t>(i)] != ' ') ++i;
  while (i < length && text[static_cast<std::size_t>(i)] == ' ') ++i;
  Ed.column = std::min(i + 1, limit);
  KeepCursorInView();
}

void WordLeft() {
  if (Ed.column == 1) {
    if (Ed.line > 1) {
      --Ed.line;
      Ed.column = std::max(static_cast<int>(TextLength(LineText(Ed.line))), 1);
    }
    KeepCursorInView();
    return;
  }
  const std::string& text = LineText(Ed.line);
  const int length = static_cast<int>(TextLength(text));
  if (Ed.column > length + 1) {
    Ed.column = std::max(length, 1);
    KeepCursorInView();
    return;
  }
  // Index of the character left of the cursor. In "ab  cd" column 5 starts at index 3, skips back
  // to the "b" and ends in column 1.
  int i = Ed.column - 2;
  while (i > 0 && text[static_cast<std::size_t>(i)] == ' ') --i;
  while (i > 0 && text[static_cast<std::size_t>(i - 1)] != ' ') --i;
  Ed.column = i + 1;
  KeepCursorInView();
}

void PageUp() {
  const int rows = Area.Rows();
  if (Ed.line - rows < 1) return TextStart();
  Ed.line -= rows;
  Ed.top = std::max(Ed.top - rows, 1);
  KeepCursorInView();
}

void PageDown() {
  const int rows = Area.Rows();
  // True when the last line is already in view; then only the cursor moves, keeping its column.
  if (Ed.top + rows > LineCount()) return TextEnd(false);
  Ed.line = std::min(Ed.line + rows, LineCount());
  Ed.top += rows;
  KeepCursorInView();
}

void LineStart() {
  Ed.column = 1;
  Ed.first_column = 1;
}

void LineEnd() {
  Ed.column = EndColumn(LineText(Ed.line));
  KeepCursorInView();
}

void TextStart() {
  Ed.line = 1;
  Ed.top = 1;
  Ed.column = 1;
  Ed.first_column = 1;
}

void TextEnd(bool page_first) {
  const int rows = std::max(Area.Rows(), 1);
  Ed.line = LineCount();
  // The - 1 keeps a full last page whole: with 20 rows, 40 lines give top 21 and 41 lines give 41.
  if (page_first) Ed.top = rows * ((LineCount() - 1) / rows) + 1;
  KeepCursorInView();
}

}  // namespace editor
