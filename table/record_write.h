// The record write shared by PutDbfRecord, Append, Replace and Pack.
#pragma once

#include <cstdint>

#include "table/work_area.h"

namespace table {

// PutDbfRecord, telling whether the record itself reached the file (a
// failed flush afterwards is reported but leaves the record written). A
// failed append is cut off again, so the file keeps its RecordCount
// records and end marker.
bool WriteRecord(WorkArea& area, std::int32_t n);

// Before records change in the table: the open indexes of the area carry
// the unfinished mark on disk from now until they are closed, so that a
// program killed before the keys follow leaves indexes the next opening
// refuses. False, with the error set (and shown when halting is on), when
// the mark could not be written; nothing has changed then.
bool MarkIndexesChanging(bool indexed);

// File offset of record n (1-based).
inline std::int64_t RecordOffset(const WorkArea& area, std::int32_t n) {
  return area.HeaderLength + std::int64_t{n - 1} * area.RecordLength;
}

}  // namespace table
