// The table file operations: open, create, close, header update, flush.
// Every operation leaves its outcome in support::ErrorResult (0 = success)
// and reports failures through support::RaiseError.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "table/field_desc.h"
#include "table/work_area.h"

namespace table {

// The most records a table may hold. RecNo runs to RecordCount + 1 and
// the moves step from there, all in 32 bits: the limit keeps every such
// step far from overflowing. A file whose size gives more records is
// refused at opening (212), and no append goes beyond it.
inline constexpr std::int32_t kMaxRecordCount = 2'000'000'000;

// Opens area.FileName (".DBF" added when the name has no extension) in
// TableOpenMode (read and write, exclusive, unless read-only tables are
// asked for) and fills the descriptor from the header. A file that is not a
// well-formed dBASE II or III table is refused (210, or 211 for an unknown
// field type; 212 for more than kMaxRecordCount records) and left closed
// and untouched. RecordCount comes from the file size; when the header
// states another count (a writer killed before its close), a table opened
// for writing starts in state Appended, so that the next flush (with forced
// flushing, the first write) or the close writes the right count and the
// end marker. A read-only table keeps the header as it is.
void OpenDbf(WorkArea& area);

// The record count the table's header states (as read, or as last written
// by the engine).
std::uint32_t HeaderRecordCount(const WorkArea& area);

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
