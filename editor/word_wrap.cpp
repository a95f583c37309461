/*
 * Breaks the current line at the word being typed, moves that word to a new line below and keeps
 * the cursor at its place within the word.
 */
#include "editor/word_wrap.h"

#include <algorithm>
#include <string>

#include "editor/blocks.h"
#include "editor/editor_state.h"
#include "editor/feedback.h"
#include "editor/movement.h"
#include "editor/text_store.h"

namespace editor {
namespace {

// 1-based column where the word left of the cursor starts.
int WordStart(const std::string& text) {
  // With "ab cdef" and the cursor in column 8 this gives 4; a cursor further past the end of the
  // text stays where it is.
  int start = Ed.column;
  while (start > 1 && static_cast<std::size_t>(start - 2) < text.size() &&
         text[static_cast<std::size_t>(start - 2)] != ' ') {
    --start;
  }
  return start;
}

}  // namespace

void WrapTypedWord() {
  const std::string text = LineText(Ed.line);
  const int start = WordStart(text);
  // A word starting in column 1 cannot move down whole, so the line is split at the cursor
  // instead.
  const int split = start == 1 ? Ed.column : start;
  const int into_word = Ed.column - split;
  std::string first = text.substr(0, std::min(static_cast<std::size_t>(split - 1), text.size()));
  const std::size_t end = first.find_last_not_of(' ');
  first.erase(end == std::string::npos ? 0 : end + 1);
  const std::string rest =
      static_cast<std::size_t>(split - 1) < text.size() ? text.substr(split - 1) : "";
  if (!InsertLineAt(Ed.line + 1)) return LineCountMessage();
  // If either store fails, the new line is removed and the saved text put back.
  if (!StoreLine(Ed.line + 1, rest) || !StoreLine(Ed.line, first)) {
    DeleteLineAt(Ed.line + 1);
    StoreLine(Ed.line, text);
    return RefuseBeep();
  }
  BlockLineSplit(Ed.line, split - 1, 0);
  ++Ed.line;
  Ed.column = 1 + into_word;
  Ed.first_column = 1;
  KeepCursorInView();
}

}  // namespace editor
