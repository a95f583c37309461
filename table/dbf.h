// The table file operations: open, create, close, header update, flush.
// Every operation leaves its outcome in support::ErrorResult (0 = success)
// and reports failures through support::RaiseError.
#pragma once

#include <span>
#include <string_view>

#include "table/field_desc.h"
#include "table/work_area.h"

namespace table {

// Opens area.FileName (".DBF" added when the name has no extension)
// exclusively for reading and writing and fills the descriptor from the
// header. A file that is not a well-formed dBASE II or III table is refused
// (210, or 211 for an unknown field type) and left closed and untouched.
void OpenDbf(WorkArea& area);

// Writes a new empty dBASE III table (and its empty memo file when a field
// has type 'M') and closes it again; area is used only during the call.
// Names and type letters may be given in any case; the lengths of 'L', 'D'
// and 'M' are forced to 1, 8 and 10, decimals to 0 unless 'N'. An unknown
// type or more than 128 fields leaves 211 in ErrorResult and creates
// nothing. A failure part way leaves no table or memo file behind.
void CreateDbf(WorkArea& area, std::string_view name, std::span<const FieldDesc> fields);

// Writes back header changes (and, after appends, the end marker), closes
// the file and releases the record image and the field table. The area is
// closed afterwards even when writing failed; the failure is reported.
void CloseDbf(WorkArea& area);

// Writes today's date and RecordCount into the first 8 header bytes, in the
// table's own layout (dBASE II or III).
void UpdateHeader(WorkArea& area);

// For a Changed or Appended table: header (and end marker after appends),
// state Clean; then forces the file to disk. After a failure the state is
// kept, so that closing tries again.
void FlushTable(WorkArea& area);

}  // namespace table
