/*
 * Appends, packs and marks records, then brings the rows and the status line in step with the
 * table. Each command is refused first if an option forbids it, and asks EngineFailed after the
 * engine call. Deleting, recalling and packing also give the BrowseUserProc its turn, which may
 * change the table again. When no record is left, EndOfBrowse is thrown through the command to its
 * caller.
 */
#include "browse/record_commands.h"

#include <cstdint>

#include "browse/browse_state.h"
#include "browse/cell_edit.h"
#include "browse/columns.h"
#include "browse/message_line.h"
#include "browse/paint.h"
#include "browse/resync.h"
#include "browse/settings.h"
#include "index/index.h"
#include "platform/cp437.h"
#include "support/errors.h"
#include "table/field_access.h"
#include "table/navigation.h"
#include "table/record_changes.h"
#include "table/search.h"

namespace browse {
namespace {

constexpr std::uint8_t kCtrlU = 21;

// Ctrl+U's code for the BrowseUserProc.
void NotifyDeleteOrRecall() {
  table::GetsExitKey = kCtrlU;
  NotifyChange();
}

// The table has no record left: the rows and the status line say so
// before the browse ends.
[[noreturn]] void EndWithEmptyTable() {
  ShowEmptyTable();
  throw EndOfBrowse{};
}

}  // namespace

void AppendRecord() {
  auto& s = State;
  if (s.options.no_append || s.options.no_modify) {
    return RefuseCommand("Datensätze angehängt"_cp437);
  }
  if (BrowseAppendProc && !BrowseAppendProc()) return;
  if (!s.options.no_prompt && !AskYesNo(PromptText("Datensätze anhängen? "_cp437, 1))) return;
  const std::int32_t before = table::RecNo();
  const bool scrolled = Shift() > 0;
  table::ClearRecord();
  table::Append();
  if (EngineFailed()) {
    // Nothing was appended: the record that was current comes back.
    table::GO(before);
    EngineFailed();
    return;
  }
  s.first_shown = s.current_column = 1;
  s.redraw_menu = true;
  if (s.index_open) {
    RepaintFromCurrent();
  } else {
    // Steps back a page less one row, then counts forward to the end: with 10 filled rows the
    // counter ends at 9, the bottom row. The loop runs past the last record, hence the step back
    // after it.
    table::SKIP(-(s.layout.data_rows - 1));
    RepaintFromCurrent();
    for (table::SKIP(1); !table::dEOF(); table::SKIP(1)) ++s.current;
    table::SKIP(-1);
  }
  if (scrolled) RepaintKeepTop();
  // A second append before the next record move finds 'R' in EnterAdvance; keeping the value saved
  // first lets FinishRecordMove bring back the setting from before.
  if (!s.saved_enter_advance) s.saved_enter_advance = EnterAdvance;
  EnterAdvance = 'R';
  EditCell(false);
}

void PackTable() {
  auto& s = State;
  if (s.options.no_pack || s.options.no_modify) return RefuseCommand("Packen");
  const bool confirmed =
      s.options.no_prompt ||
      AskYesNo(
          PromptText("Entfernung aller zum Löschen markierter Datensätze? (Packen) "_cp437, 1));
  if (confirmed) {
    const bool progress = ndx::IndexProgress;
    {
      MessageLine line;
      line.Show("Packen...");
      // Held off while Pack runs; the former value is put back below, so the setting outlives the
      // command.
      ndx::IndexProgress = false;
      table::Pack();
    }
    ndx::IndexProgress = progress;
    EngineFailed();
    table::GoTop();
    // The record numbers have changed: Home goes to the first record now.
    s.start_record = table::RecNo();
    if (table::RecCount() == 0) EndWithEmptyTable();
    ResyncAfterUserProc();
  }
  RestoreBrowseColors();
  table::GoTop();
  // Records can remain with none of them reachable from the top; then too there is nothing to
  // show.
  if (table::RecCount() == 0 || table::dEOF()) EndWithEmptyTable();
  RepaintFromCurrent();
}

void DeleteOrRecall() {
  auto& s = State;
  const bool deleted = table::Deleted();
  if (s.options.no_delete || s.options.no_modify) {
    return RefuseCommand(deleted ? "Rückruf der Datensätze"_cp437 : "Datensätze gelöscht"_cp437);
  }
  if (deleted) {
    table::RecallRec();
  } else {
    table::DeleteRec();
  }
  if (EngineFailed()) {
    // The mark on disk is the one the row shows.
    table::GO(table::RecNo());
    EngineFailed();
    PaintRow();
    return;
  }
  if (table::Deleted() && table::DeletedRecordsHidden) {
    // Can throw EndOfBrowse when no visible record is left; the status line and the notification
    // below are then not reached.
    RemoveCurrentRow();
  } else {
    PaintRow();
  }
  WriteRecordStatus();
  NotifyDeleteOrRecall();
}

}  // namespace browse
