// Appending to a memo file: where the next memo goes and the header update
// after it. Both return the DOS code of a failure (0 = success) and report
// nothing; the operation reports in its own words.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "memo/dbt_format.h"
#include "memo/memo_files.h"

namespace memo {

// The byte offset of the next memo: 512 in a new file (the first memo
// overwrites its single end marker); otherwise the end of the file, after
// filling the last block with zero bytes. Never inside the header block.
int AppendPosition(const MemoFile& memo, std::int64_t& position);

// Writes the number of blocks the file occupies as next free block and
// adds replaced_blocks (the blocks of the memo the new one replaces) to the
// replaced-block count.
int UpdateMemoHeader(const MemoFile& memo, std::uint32_t replaced_blocks);

// What an append changes: the file's size and its header fields, taken
// before, so that a failed append can be undone.
struct AppendUndo {
  std::int64_t size = 0;
  std::array<std::uint8_t, dbt::kHeaderFieldsSize> header{};
};
int RememberForUndo(const MemoFile& memo, AppendUndo& undo);
// Best effort after a failed append: the file gets its size and header
// back (a new file its end marker).
void UndoAppend(const MemoFile& memo, const AppendUndo& undo);

// Writes bytes as a new memo at the append position and updates the
// header; position is where it went. A failure leaves the file as it was
// (UndoAppend).
int AppendMemo(const MemoFile& memo, std::string_view bytes, std::uint32_t replaced_blocks,
               std::int64_t& position);

}  // namespace memo
