// Any bytes as a memo file: the first three bytes are the block numbers
// of three records' notes, the rest is the .DBT file. Reading each note
// for editing and saving it again, copying it, then packing must neither
// crash nor read past a buffer; afterwards the pack either failed with an
// error or left a file whose notes all read back, and every heap block
// is given back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/note_table.h"
#include "memo/memo.h"
#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/table.h"

namespace {

constexpr std::size_t kNotes = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kNotes) return 0;
  platform::MemoryPlatform memory;
  platform::ScopedPlatform installed(memory);
  support::StartErrorServices();
  table::StartTableEngine();
  memo::StartMemoStore();
  support::DisableErrorHalt();
  memory.memory_files().Put("FUZZ.DBF", fuzz::NoteTable({data[0], data[1], data[2]}));
  memory.memory_files().Put(
      "FUZZ.DBT", std::string(reinterpret_cast<const char*>(data + kNotes), size - kNotes));
  table::USE("FUZZ", nullptr, 0);
  if (support::ErrorResult != 0 || memo::CurrentMemoFile() == nullptr) {
    table::CloseDatabases();
    return 0;
  }
  const std::size_t heap_open = memory.heap().Used();

  memo::MemoViewLines = 3;
  memo::SoftBreakMarks = (data[0] & 1) != 0;
  table::EngineHooks.EditText = [](const std::string&) { memo::MemoEditResult = memo::kStoreText; };
  for (std::size_t i = 0; i < kNotes; ++i) {
    std::int32_t block = data[i];
    memo::EditMemo(block, i == 0 ? "SHOW" : "");
    if (memo::MemoLines.Allocated() || memo::MemoView) std::abort();
    memo::MemoCopy(1, data[i]);
    memo::MemoText(1, data[i]);
  }
  if (memory.heap().Used() != heap_open) std::abort();

  memo::PackMemoFile();
  const bool packed = support::ErrorResult == 0;
  if (packed && memo::ActiveMemos() != 1.0) std::abort();
  if (packed) {
    for (std::int32_t record = 1; record <= static_cast<std::int32_t>(kNotes); ++record) {
      const std::int32_t block = table::IntegerFromField(table::Peek(2, record));
      memo::MemoText(1, block);
      if (support::ErrorResult != 0) std::abort();
    }
  }
  table::CloseDatabases();
  if (memory.heap().Used() != 0) std::abort();
  return 0;
}
