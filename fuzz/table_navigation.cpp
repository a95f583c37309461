// Any bytes as a table file, opened and then used: walking it forwards
// and backwards (every record once, in order, when none is hidden),
// jumping to records inside and outside it, reading every field as display
// text and straight from the file, and searching a text must end in
// records or errors, never in a crash, a read past a buffer or a walk
// without end; every heap block is given back at the close.
//
// Input: byte 0 chooses the settings (bit 0 hides deleted records, bit 1
// a filter on the typed record's first field byte, bits 2-4 the date
// style, bit 5 four-digit years); bytes 1-3 are the search text and the
// record to jump to; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/table.h"

namespace {

constexpr std::size_t kSettingsBytes = 4;

void CheckCurrentRecord(std::int32_t count) {
  const std::int32_t recno = table::RecNo();
  if (recno < 0 || recno > count + 1) std::abort();
  const std::uint8_t fields = table::FieldCount();
  for (std::uint8_t n = 0; n <= fields; ++n) {
    if (n > 0) table::FieldText(n);
    support::ErrorResult = 0;
    const std::string raw = table::Peek(n, recno);
    support::ErrorResult = 0;
    if (raw.size() > (n == 0 ? 1u : table::CurrentWorkArea()->Fields[n - 1].Length)) std::abort();
  }
  table::Deleted();
}

// The records a walk by `step` visits; it must end within the table.
// false when a move failed (a record the file does not hold).
bool Walk(std::int32_t count, std::int32_t step, std::vector<std::int32_t>& visited) {
  for (std::int32_t i = 0; i <= count + 1; ++i) {
    if (step > 0 ? table::dEOF() : table::dBOF()) return true;
    CheckCurrentRecord(count);
    visited.push_back(table::RecNo());
    table::SKIP(step);
    if (support::ErrorResult != 0) {
      support::ErrorResult = 0;
      return false;
    }
  }
  std::abort();
}

// A walk from one end by `step` (after `start`): with every record
// visible and no error on the way, it visits each record once, in order.
void CheckWalk(std::int32_t count, void (*start)(), std::int32_t step, bool all_visible) {
  start();
  bool clean = support::ErrorResult == 0;
  support::ErrorResult = 0;
  std::vector<std::int32_t> visited;
  clean = Walk(count, step, visited) && clean;
  if (!clean || !all_visible) return;
  if (visited.size() != static_cast<std::size_t>(count)) std::abort();
  for (std::size_t i = 0; i < visited.size(); ++i) {
    const auto expected = static_cast<std::int32_t>(step > 0 ? i + 1 : count - i);
    if (visited[i] != expected) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kSettingsBytes) return 0;
  platform::MemoryPlatform memory;
  platform::ScopedPlatform installed(memory);
  support::StartErrorServices();
  table::StartTableEngine();
  support::DisableErrorHalt();
  support::ErrorResult = 0;
  const std::uint8_t settings = data[0];
  table::DeletedRecordsHidden = (settings & 0x01) != 0;
  support::DateStyle = (settings >> 2) & 0x07;
  support::FourDigitYears = (settings & 0x20) != 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), 2);
  const std::int32_t jump = static_cast<std::int8_t>(data[3]);
  memory.memory_files().Put(
      "FUZZ.DBF",
      std::string(reinterpret_cast<const char*>(data) + kSettingsBytes, size - kSettingsBytes));

  table::USE("FUZZ", nullptr, 0);
  table::WorkArea* area = table::CurrentWorkArea();
  if (support::ErrorResult == 0 && area != nullptr && area->State != table::TableState::kClosed) {
    if ((settings & 0x02) != 0 && area->UserRecordSize > 1) {
      const std::uint8_t* user = area->UserRecord;
      table::Set_Filter_To([user] { return user[1] % 2 == 0; });
    }
    const std::int32_t count = table::RecCount();
    const bool all_visible = (settings & 0x03) == 0;
    CheckWalk(count, table::GoTop, 1, all_visible);
    CheckWalk(count, table::GoBottom, -1, all_visible);
    for (const std::int32_t n : {0, 1, count, count + 1, -1, jump}) {
      table::GO(n);
      support::ErrorResult = 0;
      CheckCurrentRecord(count);
      table::SKIP(0);
      support::ErrorResult = 0;
    }
    std::uint8_t field = 0;
    table::Search(text, field, true);
    support::ErrorResult = 0;
    if (field > table::FieldCount()) std::abort();
    table::Set_Filter_To({});
  }
  table::USE("", nullptr, 0);
  table::DeletedRecordsHidden = false;
  support::DateStyle = 0;
  support::FourDigitYears = false;
  if (memory.heap().Used() != 0) std::abort();
  return 0;
}
