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

// File offset of record n (1-based).
inline std::int64_t RecordOffset(const WorkArea& area, std::int32_t n) {
  return area.HeaderLength + std::int64_t{n - 1} * area.RecordLength;
}

}  // namespace table
