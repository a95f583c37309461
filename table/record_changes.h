// Writing records: append, rewrite, deletion marks, the last-update date
// and forced flushing. A change is stored whole or not at all: when any of
// its writes fails (the record, the header and end marker of a forced
// flush, an unfinished mark or a node of any index), the change is taken
// back and the error stays in ErrorResult; nothing but the error state
// changes, so the same call can simply be made again. No record count
// raised, no index keys added or moved, no half-written record left; an
// index that cannot be brought back is rebuilt at once where the disk
// allows, else before the next change, and keeps the unfinished mark until
// then, so that its next opening refuses it and it is rebuilt. A rewritten
// record whose old image cannot be written back either (a disk that takes
// no write at all) keeps its new values, with the error reported: trying
// again stores the same. The UserRecord keeps the values the failed change
// was made with.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "table/work_area.h"

namespace table {

// After every record write force the file to disk; after an append also
// write the header and end marker at once.
inline bool FlushTableWritesOn = false;
void FlushTableWrites();

// Writes the RecordBuffer as record n; n > RecordCount appends it as
// record RecordCount + 1. RecordCount and RecNo are raised only after the
// whole record is on disk.
void PutDbfRecord(WorkArea& area, std::int32_t n);

void Append();
void Replace();
void DeleteRec();
void RecallRec();
// Removes the records marked deleted.
void Pack();

// The last-update date in the current date style ("" without a table).
std::string LUpdate();

// Forces a file's written data to disk (only while FlushTableWrites is on).
void FlushFile(platform::FileHandle file);

}  // namespace table
