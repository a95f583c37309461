/*
 * Hands control to the application's procedure and compares the table before and after the call to
 * choose how the view is rebuilt. ResyncAfterUserProc gives the procedure the caller's window,
 * coordinates and Escape setting, takes the browse's own back, and then follows the differences in
 * record, count, key and deletion mark. FollowRecord and RemoveCurrentRow rebuild the view from
 * the row counters and the row table that painting keeps.
 */
#include "browse/resync.h"

#include <cstdint>
#include <string>

#include "browse/browse_state.h"
#include "browse/columns.h"
#include "browse/paint.h"
#include "browse/settings.h"
#include "forms/coordinates.h"
#include "forms/read_gets.h"
#include "platform/platform.h"
#include "support/keys.h"
#include "table/navigation.h"
#include "table/work_areas.h"

namespace browse {
namespace {

struct TableView {
  std::int32_t record = 0;
  std::int32_t count = 0;
  bool deleted = false;
  std::string key;
};

TableView Look() {
  return TableView{table::RecNo(), table::RecCount(), table::Deleted(),
                   State.index_open ? KeyText() : std::string()};
}

bool HiddenAsDeleted() {
  return table::Deleted() && table::DeletedRecordsHidden;
}

// The appended record goes to the bottom row, with the records before it
// above.
void ShowAppendedRecord() {
  auto& s = State;
  const std::int32_t appended = table::RecNo();
  table::SKIP(-(s.layout.data_rows - 1));
  RepaintFromCurrent();
  // If the end comes before the appended record is met, the view starts with that record on top
  // instead.
  while (table::RecNo() != appended) {
    table::SKIP(1);
    if (table::dEOF()) {
      table::GO(appended);
      RepaintFromCurrent();
      return;
    }
    ++s.current;
  }
}

}  // namespace

void EnterBrowseCoordinates() {
  if (!support::CoordMode) forms::SetCoordMode(1);
}

void LeaveBrowseCoordinates() {
  if (!State.caller_coord_mode && support::CoordMode) forms::SetCoordMode(0);
  forms::MessageRow = State.caller_message_row;
}

void ResyncAfterUserProc() {
  if (!BrowseUserProc) return;
  auto& s = State;
  auto& console = platform::Current().console();
  // Saved first, because LeaveBrowseCoordinates sets MessageRow to the caller's.
  const std::uint8_t message_row = forms::MessageRow;
  LeaveBrowseCoordinates();
  const TableView before = Look();
  forms::GetsEscapeOn = s.caller_escape_on;
  console.SetWindow(s.caller_window.left, s.caller_window.top, s.caller_window.right,
                    s.caller_window.bottom);

  BrowseUserProc();

  console.ResetWindow();
  // The procedure may have selected another work area or changed the indexes, so the area and
  // index_open are set before the second Look, which reads the key only with an index open.
  table::Select(s.area);
  forms::GetsEscapeOn = false;
  if (table::RecCount() == 0) throw EndOfBrowse{};
  s.index_open = IndexIsOpen();
  EnterBrowseCoordinates();
  forms::MessageRow = message_row;
  const TableView after = Look();

  if (after.deleted != before.deleted) PaintRow();
  if (after.record == before.record && after.count == before.count && after.key == before.key &&
      !HiddenAsDeleted()) {
    return;
  }
  if (after.count < before.count) {
    table::GoTop();
    RepaintFromCurrent();
  } else if (after.record > after.count) {
    if (before.record <= after.count) {
      table::GO(before.record);
    } else {
      table::GoTop();
    }
    RepaintFromCurrent();
  } else if (after.record == before.count + 1) {
    // The table has grown, say from 10 records, and the current one is number 11.
    ShowAppendedRecord();
  } else if (HiddenAsDeleted()) {
    RemoveCurrentRow();
  } else {
    FollowRecord();
  }
}

void NotifyChange() {
  // Back to 0 also when the procedure emptied the table and the browse ends.
  struct ChangeOver {
    ~ChangeOver() { BrowseChangeFlag = 0; }
  } over;
  BrowseChangeFlag = 1;
  ResyncAfterUserProc();
}

void FollowRecord() {
  auto& s = State;
  const std::int32_t record = table::RecNo();
  const std::int32_t wanted = s.current - s.top;
  std::int32_t above = 0;
  while (above < wanted) {
    const std::int32_t previous = table::RecNo();
    table::SKIP(-1);
    // A step that changes nothing means the first record is reached: a record wanted on the fifth
    // row with just 2 above it ends on the third.
    if (table::RecNo() == previous) break;
    ++above;
  }
  RepaintFromCurrent();
  table::GO(record);
  s.current = s.top + above;
}

void RemoveCurrentRow() {
  auto& s = State;
  const int rows = s.layout.data_rows;
  const int index = s.current - s.top;
  if (rows <= 0 || index < 0 || index >= rows) return;
  const auto at = [&](int i) -> std::int32_t& { return s.rows[static_cast<std::size_t>(i)]; };
  // Rows 12, 15, 18, 0 without 15 become 12, 18, 0, 0. On a full screen the freed bottom entry
  // then gets the record that follows the one above it.
  for (int i = index; i + 1 < rows; ++i) at(i) = at(i + 1);
  at(rows - 1) = 0;
  if (rows >= 2 && at(rows - 2) != 0) {
    table::GO(at(rows - 2));
    table::SKIP(1);
    if (!table::dEOF()) at(rows - 1) = table::RecNo();
  }
  // If a following record moved into this row, the counter stays. Otherwise the removed row was
  // the last filled one and the record before it takes over; from the top row that needs a full
  // repaint, as it lay above the window.
  if (at(index) != 0) {
    table::GO(at(index));
  } else {
    table::SKIP(-1);
    if (table::dBOF()) throw EndOfBrowse{};
    if (index > 0) {
      --s.current;
    } else {
      RepaintFromCurrent();
      return;
    }
  }
  RepaintRowsFromTop();
}

}  // namespace browse
