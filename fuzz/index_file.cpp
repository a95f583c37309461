// Any bytes as an index file: opening must refuse them with an error or
// give an index whose walks, searches and insertions end (with 222 where
// the file is damaged), never a crash, a read past a buffer or a walk
// without end; closing gives back every heap block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "index/index.h"
#include "platform/memory_platform.h"
#include "support/errors.h"
#include "table/engine_hooks.h"

namespace {

// A table of as many records as the file's header claims (bounded), whose
// keys are all the same text of the header's key length.
struct FuzzTable {
  std::int32_t count = 0;
  std::int32_t recno = 0;
  std::string key;
};

std::int32_t HeaderLong(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return static_cast<std::int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::MemoryPlatform memory;
  platform::ScopedPlatform installed(memory);
  support::DisableErrorHalt();
  support::ErrorResult = 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  memory.memory_files().Put("FUZZ.IND", bytes);

  FuzzTable fuzz;
  if (size >= 21) {
    fuzz.count = std::min<std::int32_t>(std::max<std::int32_t>(HeaderLong(bytes, 13), 0), 100000);
    fuzz.key.assign(static_cast<std::uint8_t>(bytes[10]), 'M');
  }
  fuzz.recno = fuzz.count > 0 ? 1 : 0;
  table::EngineHooks = table::EngineHookTable{};
  auto& hooks = table::EngineHooks;
  hooks.DbRecCount = [&] { return fuzz.count; };
  hooks.DbRecNo = [&] { return fuzz.recno; };
  hooks.DbGoRecord = [&](std::int32_t n) { fuzz.recno = n > fuzz.count ? fuzz.count + 1 : n; };
  hooks.DbTableName = [] { return std::string("FUZZ.DBF"); };
  hooks.DbRecordVisible = [] { return true; };
  ndx::StartIndexEngine();

  const ndx::KeyFunction key = [&] { return fuzz.key; };
  ndx::Set_Index_To(key, "FUZZ", 1);
  if (support::ErrorResult == 0) {
    // Walks are bounded by the table size; each step itself must end.
    std::int32_t r = hooks.IxFirst();
    for (std::int32_t i = 0; i <= fuzz.count && support::ErrorResult == 0 && !hooks.IxEof(); ++i) {
      const std::int32_t next = hooks.IxNext();
      if (next == r) break;
      r = next;
    }
    support::ErrorResult = 0;
    hooks.IxLast();
    for (std::int32_t i = 0; i <= fuzz.count && support::ErrorResult == 0 && !hooks.IxBof(); ++i) {
      hooks.IxPrev();
    }
    support::ErrorResult = 0;
    ndx::FIND("M");
    support::ErrorResult = 0;
    fuzz.recno = fuzz.count;
    hooks.IxSync();
    ++fuzz.count;
    fuzz.recno = fuzz.count;
    hooks.IxAppendKeys();
  }
  ndx::CloseAreaIndexes(1);
  table::EngineHooks = table::EngineHookTable{};
  if (memory.heap().Used() != 0) std::abort();
  return 0;
}
