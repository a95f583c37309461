#include "editor/leaving.h"

#include "editor/edit_text.h"
#include "editor/editor_state.h"
#include "editor/feedback.h"
#include "editor/key_reader.h"
#include "editor/line_editing.h"
#include "editor/text_store.h"
#include "memo/memo_lines.h"
#include "platform/cp437.h"

namespace editor {

void SetKeptResult() {
  if (TextEmpty()) {
    memo::MemoEditResult = Ed.empty_at_entry ? memo::kNothingToStore : memo::kRemoveMemo;
  } else {
    memo::MemoEditResult = Ed.modified ? memo::kStoreText : memo::kNothingToStore;
  }
}

void LeaveSaving() {
  SetKeptResult();
  Ed.leave = true;
}

void LeaveAsking() {
  if (Ed.modified && Ask("Unverändert lassen Memodatei? [J/N]"_cp437, "JN") != 'J') return;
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
