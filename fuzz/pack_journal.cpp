// Any bytes as the journal of a stopped memo pack, beside a table of three
// records with notes and a packed memo file: opening the table must
// neither crash nor read past a buffer; afterwards either the opening
// refused the memo file with an error, or every note reads back, no
// journal is left, and every heap block is given back.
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

constexpr std::int32_t kNotes = 3;

// The header and one note a block.
std::string MemoFile() {
  std::string bytes(512, '\0');
  bytes[0] = kNotes + 1;
  for (std::int32_t n = 1; n <= kNotes; ++n) {
    std::string note = "Notiz " + std::to_string(n) + "\r\n\x1A\x1A";
    note.resize(512, '\0');
    bytes += note;
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::MemoryPlatform memory;
  platform::ScopedPlatform installed(memory);
  support::StartErrorServices();
  table::StartTableEngine();
  memo::StartMemoStore();
  support::DisableErrorHalt();
  auto& files = memory.memory_files();
  files.Put("FUZZ.DBF", fuzz::NoteTable({1, 2, 3}));
  files.Put("FUZZ.DBT", MemoFile());
  files.Put("FUZZ.$$$", MemoFile());
  files.Put("FUZZ.$PJ", std::string(reinterpret_cast<const char*>(data), size));
  table::USE("FUZZ", nullptr, 0);
  if (support::ErrorResult == 0) {
    if (memo::CurrentMemoFile() == nullptr || files.Has("FUZZ.$PJ")) std::abort();
    for (std::int32_t record = 1; record <= kNotes; ++record) {
      memo::MemoText(1, table::IntegerFromField(table::Peek(2, record)));
      if (support::ErrorResult != 0) std::abort();
    }
  } else if (memo::CurrentMemoFile() != nullptr) {
    std::abort();
  }
  table::CloseDatabases();
  if (memory.heap().Used() != 0) std::abort();
  return 0;
}
