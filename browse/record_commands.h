// The commands that add, remove and mark records: append (F3), pack (F4)
// and delete or recall (Ctrl+U). Each writes through the table engine, so
// that indexes and notes follow; a failed write is shown and the display
// keeps what is on disk.
#pragma once

namespace browse {

// A blank record at the end, shown on the last filled row (or in its place
// in the index order) and edited from its first cell; Enter then walks
// from field to field until the next record move.
void AppendRecord();
// Removes the records marked deleted, after the question unless NOPROMPT.
// An empty table ends the browse.
void PackTable();
// Marks the current record deleted, or takes the mark away.
void DeleteOrRecall();

}  // namespace browse
