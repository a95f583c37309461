// The write steps shared by closing, flushing and creating a table. Each
// returns the DOS code of its first failure (0 = success) and reports
// nothing, so that the public operation reports once, in its own words.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/files.h"
#include "table/work_area.h"

namespace table {

// Writes count bytes at offset; a short write counts as a full disk.
int WriteAt(platform::FileHandle file, std::int64_t offset, const void* data, std::size_t count);

// Puts today's date and RecordCount into Header (in the table's layout)
// and writes its first 8 bytes at offset 0.
int WriteHeaderUpdate(WorkArea& area);

// For a Changed or Appended table: WriteHeaderUpdate; for Appended also
// the end marker after the last record, cutting off whatever follows it
// (a partial record that the record count left out).
int WriteHeaderAndEndMarker(WorkArea& area);

// Everything CloseDbf does but the report: header and end marker as the
// state asks, close, release the buffers, state Closed. The area is closed
// whatever failed.
int FinishAndClose(WorkArea& area);

}  // namespace table
