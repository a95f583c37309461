/*
 * Moves the table's current record and keeps the row counter in step with it, then brings the
 * screen along. State.current and State.top count rows, and their difference is the screen row;
 * neither is a record number. Single steps change the counter by one and scroll when the row
 * leaves the window, while pages and jumps move the record and let RepaintFromCurrent set both
 * counters to 0. Column moves leave the record alone and repaint when the range of shown columns
 * has to change.
 */
#include "browse/movement.h"

#include <algorithm>

#include "browse/browse_state.h"
#include "browse/columns.h"
#include "browse/paint.h"
#include "browse/resync.h"
#include "browse/settings.h"
#include "table/navigation.h"
#include "table/search.h"

namespace browse {
namespace {

int Width(int c) {
  return State.columns[static_cast<std::size_t>(c)].width;
}

}  // namespace

// The window shows the counters from top to top + data_rows - 1. With 10 rows, top 0 and current
// 10, top becomes 1 and the record lands on the bottom row; a longer jump repaints with it on top
// instead.
void AfterMovingDown(std::int32_t distance) {
  auto& s = State;
  if (s.current - s.top < s.layout.data_rows) return;
  s.top = s.current - s.layout.data_rows + 1;
  if (distance == 1) {
    ScrollDataUp();
    PaintRow();
  } else {
    RepaintFromCurrent();
  }
}

void AfterMovingUp(std::int32_t distance) {
  auto& s = State;
  if (s.current >= s.top) return;
  s.top = s.current;
  if (distance == 1) {
    ScrollDataDown();
    PaintRow();
  } else {
    RepaintFromCurrent();
  }
}

bool MoveUp() {
  table::SKIP(-1);
  if (table::dBOF()) return false;
  --State.current;
  AfterMovingUp(1);
  return true;
}

bool MoveDown() {
  table::SKIP(1);
  // Past the end there is no record to show, so one step back makes the last record current again.
  if (table::dEOF()) {
    table::SKIP(-1);
    return false;
  }
  ++State.current;
  AfterMovingDown(1);
  return true;
}

bool PageUp() {
  auto& s = State;
  const std::int32_t before = table::RecNo();
  // The rows above the current one plus a page less one row: on the fourth of 10 rows 3 + 9 = 12
  // steps, so the old top row becomes the bottom one.
  const std::int32_t n = (s.current - s.top) + s.layout.data_rows - 1;
  if (s.index_open) {
    for (std::int32_t i = 0; i < n && !table::dBOF(); ++i) table::SKIP(-1);
  } else {
    table::SKIP(-n);
  }
  if (table::RecNo() == before) return false;
  RepaintFromCurrent();
  return true;
}

bool PageDown() {
  auto& s = State;
  const std::int32_t before = table::RecNo();
  const std::int32_t n = s.top + s.layout.data_rows - 1 - s.current;
  if (s.index_open) {
    for (std::int32_t i = 0; i < n && !table::dEOF(); ++i) table::SKIP(1);
  } else {
    table::SKIP(n);
  }
  if (table::dEOF()) {
    table::GO(before);
    return false;
  }
  // Painted before the comparison: on the bottom row n is 0, so the record stays the same but
  // still moves to the top row.
  RepaintFromCurrent();
  return table::RecNo() != before;
}

void GoFirst() {
  // A pack renumbers the records; a starting record past the end is gone.
  const std::int32_t start = State.start_record;
  if (State.index_open && start >= 1 && start <= table::RecCount()) {
    table::GO(start);
  } else {
    table::GoTop();
  }
  RepaintFromCurrent();
}

void GoLast() {
  if (State.index_open) {
    while (!table::dEOF()) table::SKIP(1);
    table::SKIP(-1);
  } else {
    table::GoBottom();
  }
  RepaintFromCurrent();
}

void FinishRecordMove() {
  table::GetsExitKey = 0;
  BrowseChangeFlag = 0;
  if (State.saved_enter_advance) {
    EnterAdvance = *State.saved_enter_advance;
    State.saved_enter_advance.reset();
  }
  ResyncAfterUserProc();
}

void ColumnRight() {
  auto& s = State;
  s.current_column = std::min(s.current_column + 1, s.column_count);
  if (s.current_column <= s.last_shown) return;
  s.first_shown = std::min(s.first_shown + 1, s.column_count);
  // Starts at -1 because the last column needs no separator: widths 10 and 8 need -1 + 11 + 9 =
  // 19. When that is too wide for the window, current_column is taken back by one.
  int needed = -1;
  for (int c = s.first_shown; c <= s.current_column; ++c) needed += Width(c) + 1;
  if (s.locked > 0) {
    needed += s.columns[static_cast<std::size_t>(FirstScrollable())].x - s.layout.left;
  }
  if (needed > s.layout.width) --s.current_column;
  RepaintKeepTop();
}

void ColumnLeft() {
  auto& s = State;
  const int target = std::max(1, s.current_column - 1);
  if (s.locked > 0 && target <= s.locked) {
    s.current_column = target;
    return;
  }
  if (target < s.first_shown) {
    s.first_shown = std::max(1, s.first_shown - 1);
    s.current_column = s.first_shown;
    RepaintKeepTop();
    return;
  }
  s.current_column = target;
}

void PageRight() {
  auto& s = State;
  if (s.last_shown >= s.column_count) return;
  s.first_shown = s.current_column = s.last_shown + 1;
  RepaintKeepTop();
}

void PageLeft() {
  auto& s = State;
  if (s.first_shown <= 1) return;
  int used = 0;
  int leftmost = s.first_shown;
  for (int c = s.first_shown - 1; c >= 1; --c) {
    used += Width(c) + 1;
    // The first column to the left always comes in, so that a column as
    // wide as the window can be reached.
    if (used > s.layout.width && leftmost != s.first_shown) break;
    leftmost = c;
    if (used > s.layout.width) break;
  }
  s.first_shown = s.current_column = leftmost;
  RepaintKeepTop();
}

}  // namespace browse
