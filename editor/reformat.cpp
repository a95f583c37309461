#include "editor/reformat.h"

#include <string>

#include "editor/editor_display.h"
#include "editor/editor_state.h"
#include "editor/feedback.h"
#include "editor/file_mode.h"
#include "editor/movement.h"
#include "editor/text_store.h"
#include "forms/text.h"
#include "memo/memo_lines.h"
#include "support/keys.h"

namespace editor {
namespace {

// A line without text, or one after the end of a marked block: a
// paragraph ends before it.
bool EmptyLine(int n) {
  const TextBlock& b = Ed.block;
  if (b.marked && n > b.end_line) return true;
  return LineText(n).find_first_not_of(' ') == std::string::npos;
}

// The line's text without a soft break's mark and trailing blanks.
std::string Plain(int n) {
  std::string text = LineText(n);
  const std::size_t mark = text.find(static_cast<char>(memo::kSoftBreakMark));
  if (mark != std::string::npos) text.erase(mark, 1);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool Changed(int n, const std::string& text) {
  if (!StoreLine(n, text)) return false;
  TextChanged();
  return true;
}

// Joins the following non-empty lines to line n while it is not longer
// than the width and the result fits a line.
void JoinFollowing(int n, std::string& text, std::size_t width) {
  while (text.size() <= width && n < LineCount() && !EmptyLine(n + 1)) {
    const std::string next = forms::TrimLeft(Plain(n + 1));
    const std::string joined = text + " " + next;
    if (joined.size() > kMaxLine || !Changed(n, joined)) return;
    DeleteLineAt(n + 1);
    text = joined;
  }
}

enum class Split { kNone, kDone, kEnd };

// Breaks line n at the last space before the word that crosses the width;
// the rest goes to a new line, indented like line n.
Split BreakLine(int n, const std::string& text, std::size_t width) {
  if (text.size() <= width) return Split::kNone;
  const std::size_t first_space = text.find(' ');
  if (first_space == std::string::npos || first_space > width) return Split::kEnd;
  std::size_t at = text.rfind(' ', width);
  std::string head = text.substr(0, at);
  head.erase(head.find_last_not_of(' ') + 1);
  if (head.empty()) {
    LineTooLongMessage();
    return Split::kEnd;
  }
  const std::size_t word = text.find_first_not_of(' ', at);
  const std::size_t indent = head.find_first_not_of(' ');
  const std::string rest = std::string(indent, ' ') + text.substr(word);
  if (!InsertLineAt(n + 1)) {
    LineCountMessage();
    return Split::kEnd;
  }
  if (!StoreLine(n + 1, rest) || !Changed(n, head)) {
    DeleteLineAt(n + 1);
    return Split::kEnd;
  }
  return Split::kDone;
}

// Reformats the paragraph from line n; the line after it.
int ReformatParagraph(int n, std::size_t width) {
  for (;;) {
    std::string text = Plain(n);
    if (text != LineText(n)) Changed(n, text);
    JoinFollowing(n, text, width);
    const Split split = BreakLine(n, text, width);
    // A line that fits goes on to a non-empty next line only after a join
    // it refused; every pass moves on by one line.
    ++n;
    if (split == Split::kEnd || n > LineCount() || EmptyLine(n) || support::KeyReady()) return n;
  }
}

}  // namespace

void Reformat() {
  if (!memo::SoftBreakMarks || Ed.no_edit) return;
  if (EmptyLine(Ed.line)) {
    if (Ed.line < LineCount()) ++Ed.line;
    Ed.column = 1;
    KeepCursorInView();
    return;
  }
  if (Ed.autosave) {
    Ed.autosave_keys = 0;
    if (Ed.file_mode) SaveModifiedText();
  }
  const std::size_t width = static_cast<std::size_t>(Ed.wrap_width);
  int n = Ed.line;
  // Lines that cannot be broken are passed over.
  while (n <= LineCount() && LineText(n).size() >= width &&
         LineText(n).find(' ') == std::string::npos) {
    ++n;
  }
  if (n > LineCount()) return;
  const int after = ReformatParagraph(n, width);
  Ed.line = after <= LineCount() ? after : LineCount();
  Ed.column = 1;
  Ed.first_column = 1;
  KeepCursorInView();
  DrawText();
}

}  // namespace editor
