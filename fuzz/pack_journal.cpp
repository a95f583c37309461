// Any bytes as the journal of a stopped memo pack, beside a table of three
// records with notes and a packed memo file: opening the table must
// neither crash nor read past a buffer; afterwards either the opening
// refused the memo file with an error, or every note reads back, no
// journal is left, and every heap block is given back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "memo/memo.h"
#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/table.h"

namespace {

constexpr std::int32_t kNotes = 3;

// NAME C 10, NOTE M 10, record n with its note at block n.
std::string Table() {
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
  for (std::int32_t n = 1; n <= kNotes; ++n) bytes += " Foto               " + std::to_string(n);
  return bytes + '\x1A';
}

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
  files.Put("FUZZ.DBF", Table());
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
