// Moving over the table: records up and down, pages, first and last
// record, and columns left and right with horizontal scrolling.
#pragma once

#include <cstdint>

namespace browse {

// Each returns whether the current record changed.
bool MoveUp();
bool MoveDown();
bool PageUp();
bool PageDown();
void GoFirst();
void GoLast();

// The view after the counter was raised / lowered by distance rows.
void AfterMovingDown(std::int32_t distance);
void AfterMovingUp(std::int32_t distance);

// After a move to another record: GetsExitKey and the change flag are
// cleared, an EnterAdvance saved by an append comes back, and the
// BrowseUserProc runs.
void FinishRecordMove();

void ColumnRight();
void ColumnLeft();
void PageRight();
void PageLeft();

}  // namespace browse
