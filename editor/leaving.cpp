/*
 * Ends an editing run by setting memo::MemoEditResult and then Ed.leave; when a save fails or the
 * user declines, neither is touched and editing goes on.
 */
#include "editor/leaving.h"

#include "editor/edit_text.h"
#include "editor/editor_state.h"
#include "editor/feedback.h"
#include "editor/file_mode.h"
#include "editor/key_reader.h"
#include "editor/line_editing.h"
#include "editor/text_store.h"
#include "forms/text.h"
#include "memo/memo_lines.h"
#include "platform/cp437.h"

namespace editor {

// An empty text asks for the memo's removal only if there was something at entry.
void SetKeptResult() {
  if (TextEmpty()) {
    memo::MemoEditResult = Ed.empty_at_entry ? memo::kNothingToStore : memo::kRemoveMemo;
  } else {
    memo::MemoEditResult = Ed.modified ? memo::kStoreText : memo::kNothingToStore;
  }
}

void LeaveSaving() {
  if (Ed.file_mode) {
    // A text that could not be saved stays in the editor.
    const bool modified = Ed.modified;
    if (!SaveModifiedText()) return;
    // Uses the flag as it stood before saving, since a successful save may clear it.
    memo::MemoEditResult = modified ? memo::kStoreText : memo::kNothingToStore;
  } else {
    SetKeptResult();
  }
  Ed.leave = true;
}

void LeaveAsking() {
  const std::string question =
      Ed.file_mode ? "Unverändert lassen "_cp437 + forms::TrimRight(DisplayName()) + "? [J/N]"
                   : "Unverändert lassen Memodatei? [J/N]"_cp437;
  if (Ed.modified && Ask(question, "JN") != 'J') return;
  memo::MemoEditResult = memo::kNothingToStore;
  Ed.leave = true;
}

void LeaveOnEscape() {
  if (EscapeAsks) return LeaveAsking();
  memo::MemoEditResult = memo::kNothingToStore;
  Ed.leave = true;
}

void LiteralNext() {
  const platform::BiosKey key = ReadRawKey();
  // An extended key has no character and arrives as 0. Code 127 passes this test but still acts as
  // Backspace, because TypeChar handles it that way.
  switch (key.ascii) {
    case 0:
    case 7:
    case 10:
    case 13:
    case 26:
      return;
    default:
      TypeChar(key.ascii);
  }
}

}  // namespace editor
