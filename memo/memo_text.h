// A memo as one text, for exporting and importing notes: the lines joined
// with CR LF, without the line end of the last line.
#pragma once

#include <cstdint>
#include <string>

namespace memo {

// The text of the memo at block in the memo file of work area `area`
// (1-30); empty for block 0 and after an error (1019 without a memo file,
// 1003 for a block beyond the end of the file, the DOS code of a read).
// Soft line ends become CR LF too.
std::string MemoText(std::uint8_t area, std::int32_t block);

// Stores text (lines separated by CR LF) as a new memo of work area `area`
// and returns its block: MemoWriteText there. 0 for an empty text and
// after an error.
std::int32_t StoreMemoText(std::uint8_t area, const std::string& text);

}  // namespace memo
