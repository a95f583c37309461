/*
 * Moves the cursor to a requested line or, once confirmed, empties the whole document, working
 * directly on the shared Ed state and the memo line table.
 */
#include "editor/text_commands.h"

#include <charconv>
#include <string>

#include "editor/editor_display.h"
#include "editor/editor_state.h"
#include "editor/feedback.h"
#include "editor/input_prompt.h"
#include "editor/movement.h"
#include "editor/text_store.h"
#include "memo/memo_lines.h"
#include "platform/cp437.h"

namespace editor {
namespace {

std::string last_line_answer;

}  // namespace

void GoToLine() {
  const std::string answer = AskText("Geh Zu Zeile:", last_line_answer);
  if (answer.empty()) return;
  last_line_answer = answer;
  long number = 0;
  const auto [end, error] = std::from_chars(answer.data(), answer.data() + answer.size(), number);
  if (error != std::errc{} || number <= 0) return;
  Ed.line = number > LineCount() ? LineCount() : static_cast<int>(number);
  Ed.top = Ed.line;
  KeepCursorInView();
}

void ClearText() {
  if (Ed.no_edit) return;
  if (Ask("Wirklich den ganzen Text löschen [J/N]?"_cp437, "JN") != 'J') return;
  Ed.block = TextBlock{};
  memo::MemoLines.FreeLines();
  // An emptied document still has one line, so the count becomes 1, not 0.
  memo::MemoLineCount = 1;
  Ed.line = Ed.top = Ed.column = Ed.first_column = 1;
  memo::MemoEditResult = memo::kRemoveMemo;
  Ed.modified = false;
  if (Ed.file_mode) {
    Ed.file_name = kNoName;
    StatusName = kNoName;
  }
  DrawStatus();
}

}  // namespace editor
