/*
 * Gives the editor 1-based access to the shared memo line table and keeps the marked block in step
 * with it. Lines are inserted and deleted by swapping neighbouring slots, after which the block's
 * ends in Ed.block are adjusted. The slots past the last line must stay empty, because an
 * insertion takes its new line from there.
 */
#include "editor/text_store.h"

#include "editor/editor_state.h"
#include "memo/memo_lines.h"

namespace editor {
namespace {

// The block stays on its text while lines come and go before or inside
// it; a block left without a character is dropped.
void BlockLineInserted(int n) {
  TextBlock& b = Ed.block;
  if (b.start_line >= n) ++b.start_line;
  if (b.end_line >= n) ++b.end_line;
}

void BlockLineDeleted(int n) {
  TextBlock& b = Ed.block;
  if (b.start_line == 0) return;
  if (b.start_line > n) {
    --b.start_line;
  } else if (b.start_line == n) {
    b.start_column = 1;
  }
  if (b.end_line > n) {
    --b.end_line;
  } else if (b.end_line == n) {
    b.end_line = n - 1;
    b.end_column = kWholeLines;
  }
  if (b.end_line < b.start_line) b = TextBlock{};
}

}  // namespace

using memo::MemoLineCount;
using memo::MemoLines;

int LineCount() {
  return MemoLineCount;
}

const std::string& LineText(int n) {
  return MemoLines.Line(static_cast<std::size_t>(n));
}

int MaxLines() {
  return static_cast<int>(MemoLines.Capacity());
}

bool StoreLine(int n, std::string_view text) {
  if (text.size() > kMaxLine || n < 1 || n > LineCount()) return false;
  if (text.empty()) {
    MemoLines.FreeLine(static_cast<std::size_t>(n));
    return true;
  }
  return MemoLines.ReplaceLine(static_cast<std::size_t>(n), text);
}

bool InsertLineAt(int n) {
  if (LineCount() >= MaxLines() || n < 1 || n > LineCount() + 1) return false;
  // Going from the bottom up carries the empty slot after the last line to n; with three lines and
  // n = 2, slots 3/4 and then 2/3 are swapped.
  for (int i = LineCount(); i >= n; --i) {
    MemoLines.SwapLines(static_cast<std::size_t>(i), static_cast<std::size_t>(i + 1));
  }
  ++MemoLineCount;
  BlockLineInserted(n);
  return true;
}

void DeleteLineAt(int n) {
  if (n < 1 || n > LineCount()) return;
  // The line is emptied before it is swapped to the end, so the slot that falls outside the count
  // holds no text.
  MemoLines.FreeLine(static_cast<std::size_t>(n));
  if (LineCount() == 1) {
    Ed.block = TextBlock{};
    return;
  }
  for (int i = n; i < LineCount(); ++i) {
    MemoLines.SwapLines(static_cast<std::size_t>(i), static_cast<std::size_t>(i + 1));
  }
  --MemoLineCount;
  BlockLineDeleted(n);
}

std::size_t SoftMark(const std::string& line) {
  return memo::SoftBreakMarks ? line.find(memo::kSoftBreakMark) : std::string::npos;
}

std::size_t TextLength(const std::string& line) {
  const std::size_t mark = SoftMark(line);
  return mark == std::string::npos ? line.size() : mark;
}

bool TextEmpty() {
  for (int n = 1; n <= LineCount(); ++n) {
    if (LineText(n).find_first_not_of(' ') != std::string::npos) return false;
  }
  return true;
}

}  // namespace editor
