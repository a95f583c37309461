/*
 * Runs one editing session on a memo: the line table is allocated, filled by ReadMemo, edited
 * through the EditText slot and stored by WriteMemo. The mode flags are global state shared with
 * the editor, so they are set before it is called, and EditSession resets them on each way out.
 */
#include "memo/edit_memo.h"

#include <string>

#include "memo/memo_files.h"
#include "memo/memo_lines.h"
#include "memo/read_memo.h"
#include "memo/write_memo.h"
#include "platform/platform.h"
#include "support/errors.h"
#include "table/engine_hooks.h"

namespace memo {
namespace {

constexpr int kNoMemory = 217;
constexpr int kNoEditor = 220;
constexpr std::size_t kTableReserve = 10000;

bool HasShowOption(std::string options) {
  for (char& c : options) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return options.find("SHOW") != std::string::npos;
}

// Frees the line table and leaves the view mode, whatever happened.
struct EditSession {
  ~EditSession() {
    MemoLines.Free();
    MemoView = false;
    MemoEditing = false;
    MemoTextUnsaved = false;
  }
};

}  // namespace

void EditMemo(std::int32_t& block, const std::string& options) {
  support::ErrorResult = 0;
  if (CheckMemoFile("EditMemo")) return;
  const std::string name = CurrentMemoFile()->Name;
  // With the default 1024 lines this asks for more than 1024 * 4 + 10000 = 14096 free bytes, so
  // that room for text remains beyond the slots.
  const std::size_t needed = std::size_t{MemoMaxLines} * 4 + kTableReserve;
  if (platform::Current().heap().MaxAvail() <= needed || !MemoLines.Allocate()) {
    return support::RaiseError(kNoMemory, name + " [EditMemo]");
  }
  // Declared only after Allocate succeeded; from here on each return frees the table through the
  // destructor.
  EditSession session;
  MemoView = HasShowOption(options);
  if (!ReadMemo(block)) return;
  if (MemoTooLong && !MemoView) {
    MemoLines.Free();
    return support::RaiseError(kNoMemory, "Memo " + name + " hat mehr als " +
                                              std::to_string(MemoMaxLines) + " Zeilen [EditMemo]");
  }
  MemoEditing = true;
  if (!table::EngineHooks.EditText) {
    MemoLines.Free();
    return support::RaiseError(kNoEditor, "Editor-Unit EDIT ist nicht eingebunden. [EditMemo]");
  }
  for (;;) {
    table::EngineHooks.EditText(options);
    // Block 0 means no memo; the next line then leaves the loop, since the result is not
    // kStoreText.
    if (MemoEditResult == kRemoveMemo) block = 0;
    if (MemoEditResult != kStoreText || WriteMemo(block)) break;
    // The text could not be stored: the lines still hold it, and the
    // caller may take the user back to it.
    if (MemoSaveFailed == nullptr || !MemoSaveFailed()) break;
    MemoTextUnsaved = true;
  }
  MemoEditing = false;
}

}  // namespace memo
