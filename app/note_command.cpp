/*
 * Links a catalogue record to its memo text: the NOTIZ bytes of Record hold a memo block number,
 * and memo::EditMemo works on the text behind it. EditNote hands over a copy of the number, and
 * when it comes back different SetNoteBlock stores it before table::Replace writes the record.
 * ShowNote drops its copy, so drawing a note leaves Record alone.
 */
#include "app/note_command.h"

#include <cstdint>

#include "app/catalogue_record.h"
#include "app/current_record.h"
#include "app/engine_errors.h"
#include "app/table_view.h"
#include "editor/editor.h"
#include "memo/edit_memo.h"
#include "platform/cp437.h"
#include "support/errors.h"
#include "table/navigation.h"
#include "table/record_changes.h"

namespace app {
namespace {

constexpr int kBlack = 0;
constexpr int kCyan = 3;
constexpr std::uint8_t kF10 = 68;

// Low byte first: the bytes 16, 2, 0, 0 give 2 * 256 + 16 = 528.
std::int32_t NoteBlock() {
  std::uint32_t block = 0;
  for (int i = 3; i >= 0; --i) block = block << 8 | Record.NOTIZ[static_cast<std::size_t>(i)];
  return static_cast<std::int32_t>(block);
}

// The reverse of NoteBlock. NOTIZ must stay four bytes long, since shifting a 32-bit value by 32
// is undefined.
void SetNoteBlock(std::int32_t block) {
  const auto value = static_cast<std::uint32_t>(block);
  for (std::size_t i = 0; i < Record.NOTIZ.size(); ++i) {
    Record.NOTIZ[i] = static_cast<std::uint8_t>(value >> (8 * i) & 0xFF);
  }
}

// A note that could not be stored: the user sees why and goes back to
// the text, which the editor still holds.
bool ShowSaveFailure() {
  EngineFailed();
  // Cleared so that an error already shown does not reach the EngineFailed test after EditMemo,
  // which would keep a later successful save out of the record.
  support::ErrorResult = 0;
  return true;
}

}  // namespace

void ApplyNoteSettings() {
  editor::ExtendedKeys[kF10] = editor::kLeaveSaving;
}

void SetNoteColors() {
  editor::SetMemoEditorColor(editor::kFrameSlot, kBlack, kCyan);
  editor::SetMemoEditorColor(editor::kTextSlot, kBlack, kCyan);
}

void ShowNote() {
  editor::SetMemoEditorWindow(3, 18, 78, 22, 1, "┤ Bemerkungstext editieren mit -M- ├"_cp437);
  std::int32_t block = NoteBlock();
  memo::EditMemo(block, "Show NoRestore NoStatus");
  EngineFailed();
}

void EditNote() {
  if (!RecordIsShown()) return TableEmptyMessage();
  editor::SetMemoEditorWindow(3, 11, 78, 22, 65, "Verlassen mit F10 / Hilfe mit F1");
  const std::int32_t stored = NoteBlock();
  std::int32_t block = stored;
  // The hook is global, so it is set for this edit only.
  memo::MemoSaveFailed = ShowSaveFailure;
  memo::EditMemo(block, "NOSTATUS");
  memo::MemoSaveFailed = nullptr;
  if (EngineFailed() || block == stored) return;
  SetNoteBlock(block);
  table::Replace();
  EngineFailed();
}

}  // namespace app
