/*
 * Works out the share from two header counters alone, reading no memo block.
 */
#include "memo/active_memos.h"

#include <algorithm>
#include <cstdint>

#include "memo/dbt_format.h"
#include "memo/memo_files.h"
#include "memo/memo_io.h"
#include "support/errors.h"

namespace memo {

double ActiveMemos() {
  support::ErrorResult = 0;
  if (CheckMemoFile("ActiveMemos")) return 1.0;
  const MemoFile& memo = *CurrentMemoFile();
  std::uint8_t header[dbt::kHeaderFieldsSize] = {};
  std::size_t got = 0;
  if (const int rc = ReadAt(memo.File, 0, header, sizeof header, got); rc != 0) {
    support::RaiseError(rc, memo.Name);
    return 1.0;
  }
  if (got < sizeof header) return 1.0;
  const std::uint32_t next_free = ReadLong(header + dbt::kNextFreeOffset);
  const std::uint32_t replaced = ReadLong(header + dbt::kReplacedOffset);
  // Also keeps the divisor below from being zero, or from wrapping around when next_free is 0.
  if (next_free <= 1) return 1.0;
  // Block 0 is the header, hence the minus 1: next_free 11 and replaced 3 give 1 - 3/10 = 0.7.
  const double active = 1.0 - static_cast<double>(replaced) / (next_free - 1);
  // A running total can pass the divisor: 15 replaced of 10 gives -0.5, held at 0.
  return std::clamp(active, 0.0, 1.0);
}

}  // namespace memo
