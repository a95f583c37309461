/*
 * Appends memos at block boundaries and keeps the header fields in step. AppendMemo takes a
 * snapshot, pads the file, writes the text, updates the header from the new file size, and on
 * failure puts the snapshot back. That order matters: the padding already changes the file, and
 * the header update measures the file after the text is in it.
 */
#include "memo/memo_append.h"

#include <algorithm>
#include <string>

#include "memo/dbt_format.h"
#include "memo/memo_io.h"

namespace memo {

int AppendPosition(const MemoFile& memo, std::int64_t& position) {
  std::int64_t size = 0;
  if (const int rc = FileSize(memo.File, size); rc != 0) return rc;
  if (size == dbt::kNewFileSize) {
    position = dbt::kBlockSize;
    return 0;
  }
  constexpr auto kBlock = static_cast<std::int64_t>(dbt::kBlockSize);
  // A size of 1030 gives (1030 + 511) / 512 * 512 = 1536, and 506 zero bytes are written to reach
  // it.
  position = size < kBlock ? kBlock : (size + kBlock - 1) / kBlock * kBlock;
  if (position == size) return 0;
  return WriteAt(memo.File, size, std::string(static_cast<std::size_t>(position - size), '\0'));
}

int UpdateMemoHeader(const MemoFile& memo, std::uint32_t replaced_blocks) {
  std::int64_t size = 0;
  if (const int rc = FileSize(memo.File, size); rc != 0) return rc;
  constexpr auto kBlock = static_cast<std::int64_t>(dbt::kBlockSize);
  const auto next_free = static_cast<std::uint32_t>((size + kBlock - 1) / kBlock);
  std::uint8_t header[dbt::kHeaderFieldsSize] = {};
  std::size_t got = 0;
  // The old count is read before anything is written, so a failed read leaves the header as it
  // was.
  if (replaced_blocks > 0) {
    if (const int rc = ReadAt(memo.File, 0, header, sizeof header, got); rc != 0) return rc;
  }
  if (const int rc = WriteLongAt(memo.File, dbt::kNextFreeOffset, next_free); rc != 0) return rc;
  if (replaced_blocks == 0) return 0;
  // A file too short to hold the header fields counts as having no replaced blocks yet.
  const std::uint32_t replaced = got == sizeof header ? ReadLong(header + dbt::kReplacedOffset) : 0;
  return WriteLongAt(memo.File, dbt::kReplacedOffset, replaced + replaced_blocks);
}

int RememberForUndo(const MemoFile& memo, AppendUndo& undo) {
  std::size_t got = 0;
  if (const int rc = FileSize(memo.File, undo.size); rc != 0) return rc;
  return ReadAt(memo.File, 0, undo.header.data(), undo.header.size(), got);
}

void UndoAppend(const MemoFile& memo, const AppendUndo& undo) {
  const std::int64_t header_end = std::min<std::int64_t>(undo.size, dbt::kHeaderFieldsSize);
  WriteAt(memo.File, 0,
          std::string_view(reinterpret_cast<const char*>(undo.header.data()),
                           static_cast<std::size_t>(header_end)));
  if (undo.size != dbt::kNewFileSize) {
    CutAt(memo.File, undo.size);
    return;
  }
  // The first memo of a new file overwrote its end marker.
  if (CutAt(memo.File, dbt::kBlockSize) == 0) {
    WriteAt(memo.File, dbt::kBlockSize, std::string_view(&dbt::kEndMarker, 1));
  }
}

int AppendMemo(const MemoFile& memo, std::string_view bytes, std::uint32_t replaced_blocks,
               std::int64_t& position) {
  AppendUndo undo;
  // Without a complete snapshot UndoAppend must not run: with its size still 0 it would cut the
  // file to nothing.
  if (const int rc = RememberForUndo(memo, undo); rc != 0) return rc;
  int rc = AppendPosition(memo, position);
  if (rc == 0) rc = WriteAt(memo.File, position, bytes);
  if (rc == 0) rc = UpdateMemoHeader(memo, replaced_blocks);
  if (rc != 0) UndoAppend(memo, undo);
  return rc;
}

}  // namespace memo
