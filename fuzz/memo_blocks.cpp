// Memo fields with any block number a foreign or damaged table can hold
// (above 255, beyond the memo file, beyond what a 32-bit byte offset
// reaches, more than the 32-bit range), over a memo file of up to 1,024
// blocks: reading each record's note for editing and saving it again,
// copying it, reading it as text, then packing must neither crash nor
// read past a buffer; afterwards the pack either failed with an error or
// left a file whose notes all read back, and every heap block is given
// back.
//
// Input: bytes 0-11 are the three records' block numbers (32 bits each,
// written as unsigned decimal text into the 10-character memo field);
// bytes 12-13 the number of filler blocks (modulo 1,024) after the memo
// file's header; the rest is the header block (the first 512 bytes) and
// what follows the filler.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/note_table.h"
#include "memo/dbt_format.h"
#include "memo/memo.h"
#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/table.h"

namespace {

constexpr std::size_t kNotes = 3;
constexpr std::size_t kPrefix = 4 * kNotes + 2;
constexpr std::size_t kMaxFiller = 1024;

std::uint32_t Long(const std::uint8_t* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// The header block, `filler` blocks each holding a short note, the rest.
std::string MemoFile(const std::uint8_t* data, std::size_t size, std::size_t filler) {
  const std::string given(reinterpret_cast<const char*>(data), size);
  std::string file = given.substr(0, memo::dbt::kBlockSize);
  if (size <= memo::dbt::kBlockSize) return file;
  for (std::size_t block = 1; block <= filler; ++block) {
    std::string note = "Block " + std::to_string(block) + "\r\n\x1A\x1A";
    note.resize(memo::dbt::kBlockSize, '\0');
    file += note;
  }
  return file + given.substr(memo::dbt::kBlockSize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kPrefix) return 0;
  platform::MemoryPlatform memory;
  platform::ScopedPlatform installed(memory);
  support::StartErrorServices();
  table::StartTableEngine();
  memo::StartMemoStore();
  support::DisableErrorHalt();
  const std::size_t filler = (data[12] | (data[13] << 8)) % kMaxFiller;
  memory.memory_files().Put("FUZZ.DBF",
                            fuzz::NoteTable({Long(data), Long(data + 4), Long(data + 8)}));
  memory.memory_files().Put("FUZZ.DBT", MemoFile(data + kPrefix, size - kPrefix, filler));
  table::USE("FUZZ", nullptr, 0);
  if (support::ErrorResult != 0 || memo::CurrentMemoFile() == nullptr) {
    table::CloseDatabases();
    return 0;
  }
  const std::size_t heap_open = memory.heap().Used();

  memo::MemoViewLines = 3;
  table::EngineHooks.EditText = [](const std::string&) { memo::MemoEditResult = memo::kStoreText; };
  for (std::int32_t record = 1; record <= static_cast<std::int32_t>(kNotes); ++record) {
    std::int32_t block = table::IntegerFromField(table::Peek(2, record));
    const std::int32_t stored = block;
    memo::EditMemo(block, record == 1 ? "SHOW" : "");
    if (memo::MemoLines.Allocated() || memo::MemoView) std::abort();
    memo::MemoCopy(1, stored);
    memo::MemoText(1, stored);
  }
  if (memory.heap().Used() != heap_open) std::abort();

  memo::PackMemoFile();
  const bool packed = support::ErrorResult == 0;
  if (packed && memo::ActiveMemos() != 1.0) std::abort();
  if (packed) {
    for (std::int32_t record = 1; record <= static_cast<std::int32_t>(kNotes); ++record) {
      memo::MemoText(1, table::IntegerFromField(table::Peek(2, record)));
      if (support::ErrorResult != 0) std::abort();
    }
  }
  table::CloseDatabases();
  if (memory.heap().Used() != 0) std::abort();
  return 0;
}
