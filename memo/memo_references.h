// Memo fields that refer to blocks their memo file does not hold: at or
// beyond its end (a memo file cut short, or one that belongs to another
// table). Such a field reads as error 1003; once notes were appended, the
// block would exist and the field would show a note written later for
// another record. So before the first note is appended to a memo file in
// an opening, every such field is blanked (no note), and the blanking is
// reported once; `kambri-tool check` reports them and its repair blanks
// them too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "memo/memo_files.h"

namespace memo {

struct MemoReference {
  std::int32_t record = 0;
  std::uint8_t field = 0;  // 1-based
  std::int32_t block = 0;  // as the field holds it
};

// Whether a field holding block refers outside a memo file of size bytes:
// a negative block, one at or beyond the end, or block 1 of a new file
// (its single end marker is where the first note goes).
bool BeyondMemoFile(std::int32_t block, std::int64_t size);

// The memo fields of the current area's records that refer outside a
// memo file of memo_size bytes (its own, or one a tool measured without
// opening it), in record and field order. Empty after an error (the DOS
// code of a read, with the table's name).
std::vector<MemoReference> MemoReferencesOutside(std::int64_t memo_size);

// Blanks the given memo fields of the current area's table, forced to
// disk; a field of the current record is blanked in its typed record too.
// A failure is left in ErrorResult with the table's name.
void ClearMemoReferences(const std::vector<MemoReference>& references);

// Finds and blanks the fields that refer outside the current area's memo
// file, as the first append of the opening would, and returns them (for
// the caller to report them); later appends of the opening find none.
// Empty after an error, left in ErrorResult.
std::vector<MemoReference> ClearDanglingMemoReferences();

// For the append path: once per opening of memo (the current area's memo
// file), before its first append, blanks the fields that refer outside
// it; their number waits in memo.UnreportedClearings. Returns the DOS code
// of a failure (the append must then not go on).
int ClearBeforeFirstAppend(MemoFile& memo);

// After a successful append: the fields blanked before it, as error 1003
// with the memo name and their number, left in ErrorResult without
// halting (the append succeeded and its caller stores the new block).
// Reported once; nothing when there were none.
void ReportClearedReferences(MemoFile& memo);

}  // namespace memo
