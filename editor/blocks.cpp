/*
 * Keeps the marked block in Ed.block and carries out the commands on it. Copying inserts the text
 * of BlockParts through InsertParts, which marks the new text; deleting cuts what Ed.block covers
 * through RemoveBlockText. A move is an insertion followed by a removal, so the old block's
 * positions are corrected before the cut and the copy's after it. The functions for moved columns,
 * split lines and joined lines shift the positions when the text around them is edited, and Remark
 * works out the marked flag from the positions.
 */
#include "editor/blocks.h"

#include <algorithm>

#include "editor/block.h"
#include "editor/editor_display.h"
#include "editor/editor_state.h"
#include "editor/feedback.h"
#include "editor/movement.h"
#include "editor/text_store.h"
#include "platform/platform.h"

namespace editor {
namespace {

// Heap left over for the editor after a block was copied.
constexpr std::size_t kCopyReserve = 3000;

// The defaulted comparison goes member by member, so line must stay declared before column for
// "less" to mean earlier in the text.
struct Position {
  int line = 0, column = 0;
  auto operator<=>(const Position&) const = default;
};

// Columns count from 1. A column behind the text gives an empty string, where substr alone would
// throw.
std::string Part(const std::string& text, int column, std::size_t count = std::string::npos) {
  const std::size_t from = static_cast<std::size_t>(column - 1);
  return from < text.size() ? text.substr(from, count) : std::string();
}

// Recomputes the marked flag after a change of the positions.
void Remark() {
  TextBlock& b = Ed.block;
  b.hidden = false;
  // On one line the end column is exclusive: columns 5 to 6 mark one character, 5 to 5 none.
  b.marked = b.start_line >= 1 && b.end_line >= b.start_line &&
             (b.end_line > b.start_line || b.start_column < b.end_column);
  DrawStatus();
}

// Clears the positions too, so unlike a hidden block this one cannot be shown again.
void Unmark() {
  Ed.block = TextBlock{};
  DrawStatus();
}

bool Editable() {
  return !Ed.no_edit;
}

// A change that left the marked block without a character ends the mark.
void DropEmptyBlock() {
  const TextBlock& b = Ed.block;
  if (b.marked && b.start_line == b.end_line && b.start_column >= b.end_column) Unmark();
}

// A marked block inside the text; one that is not is dropped.
bool Marked() {
  if (Ed.block.marked && Ed.block.end_line > LineCount()) Unmark();
  return Ed.block.marked;
}

bool CursorInside() {
  const TextBlock& b = Ed.block;
  const Position cursor{Ed.line, Ed.column};
  // Both comparisons are strict: for a block over columns 3 to 6 of one line, columns 4 and 5 are
  // inside, while 3 and 6 are places where a copy may go.
  return Position{b.start_line, b.start_column} < cursor &&
         cursor < Position{b.end_line, b.end_column};
}

// Lines of at most kMaxLine characters: the text cut into pieces.
std::vector<std::string> Pieces(const std::string& text) {
  std::vector<std::string> pieces;
  // The test for an empty list makes an empty text give one empty piece, so blank lines survive.
  for (std::size_t at = 0; at < text.size() || pieces.empty(); at += kMaxLine) {
    pieces.push_back(text.substr(std::min(at, text.size()), kMaxLine));
  }
  return pieces;
}

// The place of character offset `at` of an inserted line that starts at
// `line` and was cut into pieces.
Position PieceAt(int line, std::size_t at) {
  // Offset kMaxLine - 1 is the last column of a piece, offset kMaxLine already column 1 of the
  // next line.
  return {line + static_cast<int>(at / kMaxLine), static_cast<int>(at % kMaxLine) + 1};
}

// Removes the block's text; the block must be marked.
bool RemoveBlockText() {
  const TextBlock b = Ed.block;
  const std::string& start = LineText(b.start_line);
  const std::string& end = LineText(b.end_line);
  std::string front = start.substr(0, std::min(start.size(), std::size_t(b.start_column - 1)));
  const std::string joined =
      front + (b.end_column == kWholeLines ? std::string() : Part(end, b.end_column));
  // Tested before the first change, so a refused removal leaves the text as it was.
  if (joined.size() > kMaxLine) {
    LineTooLongMessage();
    return false;
  }
  // Decides whether the line itself goes or stays with what is left. With "abc" marked from column
  // 1 to 4 the line is deleted; marked to column 3 it remains as "c".
  const bool whole_lines =
      b.start_column == 1 &&
      (b.end_column == kWholeLines || static_cast<std::size_t>(b.end_column) > end.size());
  if (!StoreLine(b.start_line, joined)) {
    LineTooLongMessage();
    return false;
  }
  // From the bottom up, because each deletion renumbers the lines below it.
  for (int n = b.end_line; n > b.start_line; --n) DeleteLineAt(n);
  if (whole_lines) DeleteLineAt(b.start_line);
  TextChanged();
  return true;
}

// A position after the removed block, where the removal put it.
Position AfterRemoval(const TextBlock& removed, Position p, bool lines_only) {
  if (p.line > removed.end_line) {
    p.line -= removed.end_line - removed.start_line + (lines_only ? 1 : 0);
  } else if (p.line == removed.end_line) {
    p.line = removed.start_line;
    p.column = removed.start_column + p.column - removed.end_column;
  }
  return p;
}

void CopyOrMove(bool move) {
  if (!Marked() || !Editable() || !Ed.insert || CursorInside()) return;
  const TextBlock old = Ed.block;
  // Must be read before InsertParts, which sets Ed.block to the inserted text.
  const std::vector<std::string> parts = BlockParts();
  const Position at{Ed.line, Ed.column};
  const Position old_start{old.start_line, old.start_column};
  if (!InsertParts(parts, false)) {
    Ed.block = old;
    return;
  }
  TextChanged();
  if (move) {
    TextBlock copy = Ed.block;
    // The old block moved down when it lay behind the insertion point.
    TextBlock shifted = old;
    if (at <= old_start) {
      const int added = static_cast<int>(parts.size()) - 1;
      const int front = at.column - 1;
      const int last = static_cast<int>(parts.back().size());
      const int before = parts.size() == 1 ? front : 0;
      const auto moved = [&](Position p) {
        // Only places on the cursor line change column. Two characters inserted at column 3 take
        // column 6 to 2 + 2 + 6 - 2 = 8; after several parts the text follows the last part on a
        // new line, so nothing stands before it.
        if (p.line == at.line) p.column = before + last + p.column - front;
        p.line += added;
        return p;
      };
      const Position s = moved(old_start);
      shifted.start_line = s.line;
      shifted.start_column = s.column;
      const Position e = moved({old.end_line, old.end_column});
      shifted.end_line = e.line;
      if (old.end_column != kWholeLines) shifted.end_column = e.column;
    }
    const std::string& end_text = LineText(shifted.end_line);
    // Has to stay the same test as whole_lines in RemoveBlockText, which does not report whether
    // it deleted the start line as well.
    const bool lines_only = shifted.start_column == 1 &&
                            (shifted.end_column == kWholeLines ||
                             static_cast<std::size_t>(shifted.end_column) > end_text.size());
    Ed.block = shifted;
    // When the removal is refused the inserted text stays and keeps the mark, so the move ends as
    // a copy.
    if (!RemoveBlockText()) {
      Ed.block = copy;
      return;
    }
    // A block that lay behind the insertion point is cut after the copy, whose positions then do
    // not change.
    if (old_start < at) {
      const Position s = AfterRemoval(shifted, {copy.start_line, copy.start_column}, lines_only);
      const Position e = AfterRemoval(shifted, {copy.end_line, copy.end_column}, lines_only);
      copy.start_line = s.line;
      copy.start_column = s.column;
      copy.end_line = e.line;
      if (copy.end_column != kWholeLines) copy.end_column = e.column;
    }
    Ed.block = copy;
    Ed.line = copy.start_line;
    Ed.column = copy.start_column;
  }
  Remark();
  KeepCursorInView();
}

}  // namespace

std::vector<std::string> BlockParts() {
  const TextBlock& b = Ed.block;
  std::vector<std::string> parts;
  if (!Marked()) return parts;
  const bool whole = b.end_column == kWholeLines;
  if (b.start_line == b.end_line) {
    parts.push_back(whole ? Part(LineText(b.start_line), b.start_column)
                          : Part(LineText(b.start_line), b.start_column,
                                 static_cast<std::size_t>(b.end_column - b.start_column)));
  } else {
    parts.push_back(Part(LineText(b.start_line), b.start_column));
    for (int n = b.start_line + 1; n < b.end_line; ++n) parts.push_back(LineText(n));
    const std::string& end = LineText(b.end_line);
    parts.push_back(whole ? end
                          : end.substr(0, std::min(end.size(), std::size_t(b.end_column - 1))));
  }
  // Stands for the last line break: whole lines "ab" and "cd" give three parts, and so two breaks
  // when inserted.
  if (whole) parts.emplace_back();
  return parts;
}

bool InsertParts(const std::vector<std::string>& parts, bool split) {
  if (parts.empty()) return false;
  const std::string text = LineText(Ed.line);
  const std::size_t at = static_cast<std::size_t>(Ed.column - 1);
  std::string front = text.substr(0, std::min(at, text.size()));
  // Fills up with blanks when the cursor stands behind the text: "ab" with the cursor in column 5
  // becomes four characters.
  front.resize(at, ' ');
  const std::string back = at < text.size() ? text.substr(at) : std::string();
  std::vector<std::string> joined = parts;
  joined.front().insert(0, front);
  // Taken before the rest of the cursor line is added, so the mark ends where the inserted text
  // ends.
  const std::size_t end_offset = joined.back().size();
  joined.back() += back;
  std::vector<std::string> lines;
  std::size_t bytes = 0;
  std::vector<int> first_piece;  // the output line each joined line starts on
  for (const std::string& line : joined) {
    if (line.size() > kMaxLine && !split) {
      LineTooLongMessage();
      return false;
    }
    first_piece.push_back(static_cast<int>(lines.size()));
    for (std::string& piece : Pieces(line)) {
      bytes += piece.size() + 16;
      lines.push_back(std::move(piece));
    }
  }
  const int added = static_cast<int>(lines.size()) - 1;
  if (LineCount() + added > MaxLines() ||
      platform::Current().heap().MaxAvail() < bytes + kCopyReserve) {
    ShowMessage("Block zu lang.");
    return false;
  }
  const int line = Ed.line;
  int inserted = 0;
  bool stored = true;
  while (stored && inserted < added) stored = InsertLineAt(line + ++inserted);
  for (int i = 1; stored && i <= added; ++i) stored = StoreLine(line + i, lines[i]);
  if (!stored || !StoreLine(line, lines[0])) {
    for (int i = inserted; i >= 1; --i) DeleteLineAt(line + i);
    ShowMessage("Block zu lang.");
    return false;
  }
  const Position start = PieceAt(line, front.size());
  // Earlier lines may have been cut into several pieces, so the last part's line comes from
  // first_piece, not from the number of parts.
  Position end = PieceAt(line + first_piece.back(), end_offset);
  TextBlock& b = Ed.block;
  b.start_line = start.line;
  b.start_column = start.column;
  // An end at column 1 of a later line: the block ends with a line break.
  if (end.column == 1 && end.line > start.line) {
    end = {end.line - 1, kWholeLines};
  }
  b.end_line = end.line;
  b.end_column = end.column;
  TextChanged();
  Remark();
  return true;
}

// Hidden blocks are shifted too. With a block over columns 5 to 8, two characters inserted at 5
// make it 7 to 10, and three deleted at 4 make it 4 to 5. Text inserted at column 8 stays outside.
void BlockColumnsMoved(int line, int column, int delta) {
  TextBlock& b = Ed.block;
  const auto moved = [&](int& c) { c = delta > 0 ? c + delta : std::max(column, c + delta); };
  if (b.start_line == line && (delta > 0 ? b.start_column >= column : b.start_column > column)) {
    moved(b.start_column);
  }
  if (b.end_line == line && b.end_column != kWholeLines && b.end_column > column) {
    moved(b.end_column);
  }
  DropEmptyBlock();
}

void BlockLineSplit(int line, int at, int indent) {
  TextBlock& b = Ed.block;
  // Split before character 4 with 2 blanks of indent, column 7 becomes column 5 of the new line.
  const int shift = indent - at;
  if (b.start_line == line && b.start_column - 1 >= at) {
    b.start_line = line + 1;
    b.start_column += shift;
  }
  if (b.end_line == line && (b.end_column == kWholeLines || b.end_column - 1 > at)) {
    b.end_line = line + 1;
    if (b.end_column != kWholeLines) b.end_column += shift;
  }
}

void BlockLinesJoining(int line, int at) {
  TextBlock& b = Ed.block;
  if (b.start_line == line) {
    b.start_column = std::min(b.start_column, at + 1);
  } else if (b.start_line == line + 1) {
    b.start_line = line;
    b.start_column += at;
  }
  if (b.end_line == line) {
    // The line break is gone, so a whole-line end becomes the column at the join; left at
    // kWholeLines it would take in the text that is appended.
    b.end_column = b.end_column == kWholeLines ? at + 1 : std::min(b.end_column, at + 1);
  } else if (b.end_line == line + 1) {
    b.end_line = line;
    if (b.end_column != kWholeLines) b.end_column += at;
  }
  DropEmptyBlock();
}

void MarkBlockBegin() {
  Ed.block.start_line = Ed.line;
  Ed.block.start_column = Ed.column;
  // An end set earlier is kept, so the two marks can be set in either order; without one, the
  // block stays unmarked.
  if (Ed.block.end_line == 0) Ed.block.end_line = -1;
  Remark();
}

void MarkBlockEnd() {
  if (Ed.column == 1 && Ed.line > 1) {
    Ed.block.end_line = Ed.line - 1;
    Ed.block.end_column = kWholeLines;
  } else {
    Ed.block.end_line = Ed.line;
    Ed.block.end_column = Ed.column;
  }
  Remark();
}

void HideBlock() {
  if (!Editable() || !Ed.insert) return;
  if (Ed.block.marked) {
    Ed.block.marked = false;
    Ed.block.hidden = true;
    DrawStatus();
  } else if (Ed.block.hidden) {
    // Goes through Remark rather than setting the flag, so a block that lost its text while hidden
    // is not marked again.
    Remark();
  }
}

void GoBlockBegin() {
  // Tests the position and not the marked flag, so the command also finds a hidden block or a lone
  // start mark.
  if (Ed.block.start_line < 1 || Ed.block.start_line > LineCount()) return;
  Ed.line = Ed.block.start_line;
  Ed.column = Ed.block.start_column;
  KeepCursorInView();
}

void GoBlockEnd() {
  if (Ed.block.end_line < 1 || Ed.block.end_line > LineCount()) return;
  Ed.line = Ed.block.end_line;
  Ed.column = Ed.block.end_column == kWholeLines
                  ? static_cast<int>(TextLength(LineText(Ed.line))) + 1
                  : Ed.block.end_column;
  KeepCursorInView();
}

void CopyBlock() {
  CopyOrMove(false);
}

void MoveBlock() {
  CopyOrMove(true);
}

void DeleteBlock() {
  if (!Marked() || !Editable()) return;
  const TextBlock b = Ed.block;
  if (!RemoveBlockText()) return;
  // Removing whole lines at the end of the text can leave start_line behind the last line.
  Ed.line = std::min(b.start_line, LineCount());
  Ed.column = b.start_column;
  Unmark();
  KeepCursorInView();
}

}  // namespace editor
