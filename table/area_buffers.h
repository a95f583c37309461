// The heap-charged parts of an open table: the record image and the field
// table.
#pragma once

#include <vector>

#include "table/field_desc.h"
#include "table/work_area.h"

namespace table {

// Takes the record image (RecordLength bytes, blank-filled) and the field
// table (16 bytes an entry) from the heap budget and stores the fields.
// Each block is taken only when the largest free block is larger than it;
// false (nothing kept) otherwise.
bool AllocateBuffers(WorkArea& area, std::vector<FieldDesc> fields);
// Gives both back and clears them.
void ReleaseBuffers(WorkArea& area);

}  // namespace table
