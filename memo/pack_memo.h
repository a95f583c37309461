// Packing the current area's memo file: only the memos the records refer
// to are kept, each record gets its own copy, and the replaced-block count
// starts again at 0.
#pragma once

namespace memo {

// Builds the packed file completely under the temporary name (memo name
// cut before its first '.' + ".$$$"), then writes the new block numbers
// into the records, then puts the packed file in the place of the old one,
// by way of the journal of pack_journal.h: a program stopped at any moment
// leaves the old numbers with the old file, or a switch that the next
// opening of the table finishes. A memo field pointing at or beyond the
// end of the memo file becomes 0 (no note), reported once as 1003 after
// the pack. A failure deletes the temporary file and leaves the old memo
// file and the records as they were; only when the old numbers cannot be
// written back is the memo file closed instead, for the next opening to
// finish the pack. Errors: 1019 without a memo file, 1012 when the drive
// has less room than the memo file's size, 1005 for a short write, the
// DOS codes of the other steps.
void PackMemoFile();

}  // namespace memo
