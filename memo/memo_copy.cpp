/*
 * Copies a memo from one memo file to the end of another, block by block, without loading it
 * whole. MemoCopy checks both areas, clears stray references, takes an undo snapshot and then lets
 * AppendPosition, CopyMemo and UpdateMemoHeader run in turn, each only when the one before
 * succeeded. Its result is a block number in the target, ready for a memo field.
 */
#include "memo/memo_copy.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "memo/dbt_format.h"
#include "memo/memo_append.h"
#include "memo/memo_files.h"
#include "memo/memo_io.h"
#include "memo/memo_references.h"
#include "memo/read_memo.h"
#include "support/errors.h"
#include "table/work_areas.h"

namespace memo {

int CopyMemo(platform::FileHandle source, std::int32_t block, platform::FileHandle target,
             std::int64_t position, std::int64_t& end) {
  end = position;
  std::int64_t size = 0;
  if (const int rc = FileSize(source, size); rc != 0) return rc;
  // Widened before multiplying, since a large block number times 512 would not fit in 32 bits.
  std::int64_t from = std::int64_t{block} * static_cast<std::int64_t>(dbt::kBlockSize);
  if (block < 0 || block >= dbt::kBlockLimit || from >= size) return kBadMemoAddress;
  bool marked = false;
  while (!marked && from < size) {
    char piece[dbt::kBlockSize];
    const auto wanted = static_cast<std::size_t>(
        std::min<std::int64_t>(size - from, static_cast<std::int64_t>(sizeof piece)));
    std::size_t got = 0;
    if (const int rc = ReadAt(source, from, piece, wanted, got); rc != 0) return rc;
    if (got == 0) break;
    from += static_cast<std::int64_t>(got);
    std::string_view text(piece, got);
    const std::size_t marker = text.find(dbt::kEndMarker);
    marked = marker != std::string_view::npos;
    if (marked) text = text.substr(0, marker);
    if (const int rc = WriteAt(target, end, text); rc != 0) return rc;
    end += static_cast<std::int64_t>(text.size());
  }
  // The end is written even when the source had no marker. A memo of 600 bytes is copied as 512 +
  // 88, and with the two marker bytes end becomes position + 602.
  if (const int rc = WriteAt(target, end, std::string_view(dbt::kMemoEnd, sizeof dbt::kMemoEnd));
      rc != 0) {
    return rc;
  }
  end += sizeof dbt::kMemoEnd;
  return 0;
}

std::int32_t MemoCopy(std::uint8_t source_area, std::int32_t block) {
  support::ErrorResult = 0;
  // Tested first, so a record without a memo needs no memo file in either area.
  if (block == 0) return 0;
  if (CheckMemoFile("MemoCopy")) return 0;
  const MemoFile* source = AreaMemoFile(source_area);
  if (source == nullptr) {
    const std::uint8_t current = table::CurrentArea;
    // CheckMemoFile reports on the current area, so the source becomes current for the call and
    // the message names its table.
    table::CurrentArea = source_area;
    CheckMemoFile("MemoCopy");
    table::CurrentArea = current;
    return 0;
  }
  MemoFile& target = *CurrentMemoFile();
  AppendUndo undo;
  std::int64_t position = 0;
  std::int64_t end = 0;
  const std::string context = target.Name + " [AppendFrom/CopyTo]";
  // No field may keep a number the copy's blocks would give meaning to.
  if (const int rc = ClearBeforeFirstAppend(target); rc != 0) {
    support::RaiseError(rc, context);
    return 0;
  }
  if (const int rc = RememberForUndo(target, undo); rc != 0) {
    support::RaiseError(rc, context);
    return 0;
  }
  int rc = AppendPosition(target, position);
  if (rc == 0) rc = CopyMemo(source->File, block, target.File, position, end);
  if (rc == 0) rc = UpdateMemoHeader(target, 0);
  if (rc != 0) {
    UndoAppend(target, undo);
    support::RaiseError(rc, context);
    return 0;
  }
  ReportClearedReferences(target);
  return static_cast<std::int32_t>(position / static_cast<std::int64_t>(dbt::kBlockSize));
}

}  // namespace memo
