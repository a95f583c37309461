/*
 * Walks a memo's bytes in block-sized pieces through a line scanner and hands the finished lines
 * to a callback. ReadMemo is one such caller: its callback fills the shared line table and stops
 * the walk when the table or the memory is full. One scanner serves all pieces of a memo, so a
 * line may run from one piece into the next.
 */
#include "memo/read_memo.h"

#include <string>
#include <utility>
#include <vector>

#include "memo/dbt_format.h"
#include "memo/memo_io.h"
#include "memo/memo_lines.h"
#include "support/errors.h"

namespace memo {
namespace {

constexpr int kNoMemory = 217;

}  // namespace

int ScanMemo(const MemoFile& memo, std::int32_t block, std::size_t max_line_length,
             const std::function<bool(ScannedLine&&)>& take, const std::function<bool()>& enough,
             std::uint32_t& pieces) {
  pieces = 0;
  std::int64_t size = 0;
  if (const int rc = FileSize(memo.File, size); rc != 0) return rc;
  // Widened before multiplying: block 5000000 times 512 is 2560000000, more than a signed 32-bit
  // number holds.
  std::int64_t position = std::int64_t{block} * static_cast<std::int64_t>(dbt::kBlockSize);
  if (block < 0 || block >= dbt::kBlockLimit || position >= size) return kBadMemoAddress;

  MemoLineScanner scanner(max_line_length);
  std::vector<ScannedLine> lines;
  bool at_end = false;
  while (!at_end) {
    char piece[dbt::kBlockSize];
    std::size_t got = 0;
    if (const int rc = ReadAt(memo.File, position, piece, sizeof piece, got); rc != 0) return rc;
    if (got == 0) break;
    ++pieces;
    position += static_cast<std::int64_t>(got);
    // Reaching the file size ends the loop without another read: from block 3 of a 1700-byte file,
    // one piece of 164 bytes takes position from 1536 to 1700.
    at_end = scanner.Scan(std::string_view(piece, got), lines) || position >= size;
    for (ScannedLine& line : lines) {
      if (!take(std::move(line))) return 0;
    }
    lines.clear();
    if (!at_end && enough && enough()) return 0;
  }
  ScannedLine rest;
  if (scanner.Rest(rest)) take(std::move(rest));
  return 0;
}

bool ReadMemo(std::int32_t block) {
  MemoLines.FreeLines();
  // WriteMemo passes this count on as the blocks its new memo replaces, so an empty field must
  // leave 0 here.
  LastMemoBlocks = 0;
  MemoTooLong = false;
  if (block == 0) return true;
  const MemoFile& memo = *CurrentMemoFile();

  std::size_t stored = 0;
  bool short_of_memory = false;
  const auto take = [&](ScannedLine&& line) {
    if (stored == MemoLines.Capacity()) {
      MemoTooLong = true;
      return false;
    }
    if (line.soft && SoftBreakMarks && line.text.size() < kMaxLineLength) {
      line.text.push_back(kSoftBreakMark);
    }
    if (!MemoLines.SetLine(stored + 1, line.text)) {
      short_of_memory = true;
      return false;
    }
    ++stored;
    return true;
  };
  const auto enough = [&] { return MemoView && stored >= MemoViewLines; };
  // A longer line is split into lines, never cut; with soft-break marks a
  // soft-broken line keeps room for its mark.
  const std::size_t limit = SoftBreakMarks ? kMaxLineLength - 1 : kMaxLineLength;
  const int rc = ScanMemo(memo, block, limit, take, enough, LastMemoBlocks);
  // Set before the error checks, so that after a failure the count still follows the lines stored
  // so far.
  MemoLineCount = static_cast<std::uint16_t>(stored > 1 ? stored : 1);
  if (rc != 0) {
    support::RaiseError(rc, memo.Name);
    return false;
  }
  if (short_of_memory) {
    support::RaiseError(kNoMemory, "Attempting to read memo " + memo.Name);
    return false;
  }
  return true;
}

}  // namespace memo
