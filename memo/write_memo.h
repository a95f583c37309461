// Storing texts as new memos at the end of the current area's memo file.
// Memos are never overwritten in place; every memo written ends with the
// end marker twice. The first memo of an opening first blanks the fields
// that refer outside the file (memo_references.h); a successful store then
// leaves that report (1003) in ErrorResult.
#pragma once

#include <cstdint>
#include <string>

namespace memo {

inline constexpr int kMemoDiskFull = 1004;

// Stores the lines of MemoLines (1 ... MemoLineCount) as a new memo and
// sets block to its number. With SoftBreakMarks on, a line holding
// kSoftBreakMark loses its first mark and ends with 8Dh 0Ah; every other
// line ends with CR LF. One empty line is no memo: block := 0 and
// MemoEditResult := kNothingToStore. On a failure (1004 when the drive
// has too little room, or the DOS code of a write) block is kept,
// MemoEditResult := kNothingToStore, the file keeps its former contents,
// and the result is false.
bool WriteMemo(std::int32_t& block);

// Stores text (untrimmed) as a new memo of the current area and returns
// its block; 0 for a text of nothing but blanks, or after a failure (1019
// without a memo file, 1004, the DOS code of a write).
std::int32_t MemoWriteText(const std::string& text);

}  // namespace memo
