#include "memo/write_memo.h"

#include <string>

#include "memo/dbt_format.h"
#include "memo/memo_append.h"
#include "memo/memo_files.h"
#include "memo/memo_io.h"
#include "memo/memo_lines.h"
#include "memo/memo_references.h"
#include "memo/read_memo.h"
#include "support/errors.h"
#include "support/text.h"

namespace memo {
namespace {

// The memo's bytes: each line with its line end, then the end markers.
std::string MemoBytes() {
  std::string bytes;
  for (std::size_t n = 1; n <= MemoLineCount; ++n) {
    std::string line = MemoLines.Line(n);
    const std::size_t mark = SoftBreakMarks ? line.find(kSoftBreakMark) : std::string::npos;
    if (mark != std::string::npos) {
      line.erase(mark, 1);
      bytes += line + dbt::kSoftCR + dbt::kLF;
    } else {
      bytes += line + dbt::kCR + dbt::kLF;
    }
  }
  return bytes.append(dbt::kMemoEnd, sizeof dbt::kMemoEnd);
}

// Whether the drive holds the memo with the padding of the last block.
int CheckRoom(const MemoFile& memo, std::size_t memo_size) {
  std::int64_t free = 0;
  if (const int rc = FreeSpaceFor(memo.Name, free); rc != 0) return rc;
  const auto needed = static_cast<std::int64_t>(memo_size + dbt::kBlockSize);
  return free < needed ? kMemoDiskFull : 0;
}

std::int32_t BlockOf(std::int64_t position) {
  return static_cast<std::int32_t>(position / static_cast<std::int64_t>(dbt::kBlockSize));
}

// Appends bytes as a memo; block on success, 0 after a reported failure.
// No field may keep a number the new memo's blocks would give meaning to.
std::int32_t StoreMemo(MemoFile& memo, const std::string& bytes, std::uint32_t replaced_blocks) {
  int rc = ClearBeforeFirstAppend(memo);
  if (rc == 0) rc = CheckRoom(memo, bytes.size());
  std::int64_t position = 0;
  if (rc == 0) rc = AppendMemo(memo, bytes, replaced_blocks, position);
  if (rc != 0) {
    support::RaiseError(rc, memo.Name);
    return 0;
  }
  ReportClearedReferences(memo);
  return BlockOf(position);
}

}  // namespace

bool WriteMemo(std::int32_t& block) {
  std::size_t size = 1;
  for (std::size_t n = 1; n <= MemoLineCount; ++n) size += MemoLines.Line(n).size() + 2;
  if (size < 4) {
    MemoEditResult = kNothingToStore;
    block = 0;
    return true;
  }
  const std::int32_t stored = StoreMemo(*CurrentMemoFile(), MemoBytes(), LastMemoBlocks);
  if (stored == 0) {
    MemoEditResult = kNothingToStore;
    return false;
  }
  block = stored;
  return true;
}

std::int32_t MemoWriteText(const std::string& text) {
  support::ErrorResult = 0;
  if (CheckMemoFile("MemoWriteText")) return 0;
  if (support::TrimRight(text).empty()) return 0;
  return StoreMemo(*CurrentMemoFile(), text + std::string(dbt::kMemoEnd, sizeof dbt::kMemoEnd), 0);
}

}  // namespace memo
