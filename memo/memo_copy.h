// Copying memos between memo files: one memo from another work area's
// memo file (MemoCopy), and the step that packing repeats for each memo.
#pragma once

#include <cstdint>

#include "platform/files.h"

namespace memo {

// Appends the memo at block of source to target at position (a block
// boundary): its bytes up to the first end marker, then the end marker
// twice. Reads only up to the source's size at the start, so source and
// target may be the same file. Returns the DOS code of a failure (a short
// write counts as a full disk), or kBadMemoAddress for a block at or beyond
// the end of the source; end is the target's end after the copy.
int CopyMemo(platform::FileHandle source, std::int32_t block, platform::FileHandle target,
             std::int64_t position, std::int64_t& end);

// Copies the memo at block of the memo file of source_area to the end of
// the current area's memo file and returns its new block; 0 for block 0
// or after a failure (1019 when either area has no memo file, 1003, or the
// DOS code, with the memo name + " [AppendFrom/CopyTo]"). A failure
// leaves the current memo file as it was. Like every first append of an
// opening, the first copy blanks the current table's fields that refer
// outside its memo file, reported (1003) after the copy succeeded.
std::int32_t MemoCopy(std::uint8_t source_area, std::int32_t block);

}  // namespace memo
