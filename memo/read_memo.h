// Reading one memo: its lines into the shared line table (ReadMemo), or
// piece by piece for any other use (ScanMemo).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "memo/line_scanner.h"
#include "memo/memo_files.h"

namespace memo {

// Blocks (pieces of 512 bytes) read by the last ReadMemo, 0 before any.
inline std::uint32_t LastMemoBlocks = 0;
// The last ReadMemo found more lines than the line table holds; the
// table holds the first MemoMaxLines of them.
inline bool MemoTooLong = false;

inline constexpr int kBadMemoAddress = 1003;

// Reads the memo at block in pieces of 512 bytes up to its end marker or
// the end of the file, handing each line (split at max_line_length
// characters, 0: never) to take (false stops the
// reading). After each piece, enough() (when given) may stop it; the bytes
// after the last line end are then not handed over. pieces counts the
// pieces read. Returns the DOS code of a failure, or kBadMemoAddress for a
// block at or beyond the end of the file. Never reads past the end.
int ScanMemo(const MemoFile& memo, std::int32_t block, std::size_t max_line_length,
             const std::function<bool(ScannedLine&&)>& take, const std::function<bool()>& enough,
             std::uint32_t& pieces);

// Reads the memo at block of the current area into MemoLines (which must
// be allocated): MemoLineCount lines, at least 1; block 0 is one empty
// line. A line longer than kMaxLineLength (kMaxLineLength - 1 with
// SoftBreakMarks on) is split into lines of that length. With
// SoftBreakMarks on, a soft-broken line gets kSoftBreakMark at its end. In view mode (MemoView)
// reading stops after the first piece that brings the lines to MemoViewLines. False after an error
// (1003 for a bad block, 217 when memory runs short, the DOS code of a read failure, each with the
// memo name).
bool ReadMemo(std::int32_t block);

}  // namespace memo
