// Moving the record pointer of the current work area. Every move reads
// the record it lands on and converts it into the UserRecord; it follows
// the controlling index when the area has one, hides deleted records when
// asked and filtered records always, and runs the area's relation
// procedure afterwards.
#pragma once

#include <cstdint>
#include <functional>

#include "table/work_area.h"

namespace table {

// Hides records marked deleted from GoTop, GoBottom and SKIP (off at
// start; there is no switch back).
inline bool DeletedRecordsHidden = false;
void HideDeletedRecords();

// Reads record n (1-RecordCount) into the RecordBuffer without converting
// it. Result in ErrorResult.
void GetDbfRecord(WorkArea& area, std::int32_t n);

void GoTop();
void GoBottom();
// Moves by n visible records; 0 re-reads the current record.
void SKIP(std::int32_t n);
// Goes to record n regardless of visibility.
void GO(std::int32_t n);

bool dEOF();
bool dBOF();
std::int32_t RecNo();
std::int32_t RecCount();
bool Deleted();

// The filter decides from the UserRecord whether a record is visible; an
// empty function removes it.
void Set_Filter_To(std::function<bool()> filter);

// The current record is visible: not hidden as deleted, accepted by the
// filter.
bool DbRecordVisible();
// Engine routines for the index engine (physical order).
void DbReadNext();
void DbReadFirst();
void DbGoRecord(std::int32_t n);
bool DbEof();

}  // namespace table
