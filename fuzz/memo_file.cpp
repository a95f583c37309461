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

#include "memo/memo.h"
#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/table.h"

namespace {

constexpr std::size_t kNotes = 3;

// NAME C 10, NOTE M 10, one record per note with the given block.
std::string Table(const std::uint8_t* blocks) {
  std::string bytes(97, '\0');
  bytes[0] = static_cast<char>(0x83);
  bytes[1] = 99;
  bytes[2] = 1;
  bytes[3] = 1;
  bytes[4] = static_cast<char>(kNotes);
  bytes[8] = 97;
  bytes[10] = 21;
  bytes.replace(32, 4, "NAME");
  bytes[43] = 'C';
  bytes[48] = 10;
  bytes.replace(64, 4, "NOTE");
  bytes[75] = 'M';
  bytes[80] = 10;
  bytes[96] = 0x0D;
  for (std::size_t i = 0; i < kNotes; ++i) {
    std::string note = std::to_string(blocks[i]);
    bytes += " Foto      " + std::string(10 - note.size(), ' ') + note;
  }
  return bytes + '\x1A';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kNotes) return 0;
  platform::MemoryPlatform memory;
  platform::ScopedPlatform installed(memory);
  support::StartErrorServices();
  table::StartTableEngine();
  memo::StartMemoStore();
  support::DisableErrorHalt();
  memory.memory_files().Put("FUZZ.DBF", Table(data));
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
