// Any bytes as an index file for the verifier of `kambri-tool check`: it
// must end with its findings, never crash, read past the file or follow a
// damaged tree without end. A file it finds nothing wrong with must be one
// the index engine can use: opened and walked both ways, it gives every
// record of the table once, in key order, without an error.
//
// The table has as many records as the file's header claims (bounded);
// record r's key is r as a binary number of the header's key length (the
// high bytes cut off where it is too short), so equal keys occur only in
// files of very short keys.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "index/index.h"
#include "index/index_format.h"
#include "index/verify.h"
#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/engine_hooks.h"

namespace {

constexpr std::int32_t kMaxRecords = 10000;

struct FuzzTable {
  std::int32_t count = 0;
  std::int32_t recno = 0;
  std::size_t key_length = 0;

  std::string KeyOf(std::int32_t r) const {
    std::string key(key_length, '\0');
    auto value = static_cast<std::uint32_t>(r);
    for (std::size_t i = key_length; i-- > 0 && value != 0; value >>= 8) {
      key[i] = static_cast<char>(value & 0xFF);
    }
    return key;
  }
};

void InstallTableHooks(FuzzTable& fuzz) {
  table::EngineHooks = table::EngineHookTable{};
  auto& hooks = table::EngineHooks;
  hooks.DbRecCount = [&] { return fuzz.count; };
  hooks.DbRecNo = [&] { return fuzz.recno; };
  hooks.DbGoRecord = [&](std::int32_t n) { fuzz.recno = n > fuzz.count ? fuzz.count + 1 : n; };
  hooks.DbTableName = [] { return std::string("FUZZ.DBF"); };
  hooks.DbRecordVisible = [] { return true; };
}

// The records of a walk from `first` by `step` until the end flag.
std::vector<std::int32_t> Walk(std::int32_t count, const std::function<std::int32_t()>& first,
                               const std::function<std::int32_t()>& step,
                               const std::function<bool()>& at_end) {
  std::vector<std::int32_t> records{first()};
  while (support::ErrorResult == 0 && records.size() <= static_cast<std::size_t>(count)) {
    const std::int32_t next = step();
    if (at_end()) break;
    records.push_back(next);
  }
  return records;
}

void CheckUsable(FuzzTable& fuzz) {
  ndx::Set_Index_To([&] { return fuzz.KeyOf(fuzz.recno); }, "FUZZ", 1);
  if (support::ErrorResult != 0) std::abort();
  if (fuzz.count == 0) return;
  const auto& hooks = table::EngineHooks;
  // Key order, equal keys in record-number order.
  std::vector<std::int32_t> expected(static_cast<std::size_t>(fuzz.count));
  for (std::int32_t r = 1; r <= fuzz.count; ++r) expected[static_cast<std::size_t>(r - 1)] = r;
  std::stable_sort(expected.begin(), expected.end(), [&](std::int32_t a, std::int32_t b) {
    return ndx::CompareKeys(fuzz.KeyOf(a), fuzz.KeyOf(b)) < 0;
  });
  if (Walk(fuzz.count, hooks.IxFirst, hooks.IxNext, hooks.IxEof) != expected ||
      support::ErrorResult != 0) {
    std::abort();
  }
  std::reverse(expected.begin(), expected.end());
  if (Walk(fuzz.count, hooks.IxLast, hooks.IxPrev, hooks.IxBof) != expected ||
      support::ErrorResult != 0) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::MemoryPlatform memory;
  platform::ScopedPlatform installed(memory);
  support::DisableErrorHalt();
  support::ErrorResult = 0;
  memory.memory_files().Put("FUZZ.IND", std::string(reinterpret_cast<const char*>(data), size));

  FuzzTable fuzz;
  if (size >= ndx::kHeaderBytes) {
    const ndx::IndexHeader header = ndx::DecodeHeader(data);
    fuzz.count = std::clamp(header.KeyCount, 0, kMaxRecords);
    fuzz.key_length = header.KeyLength;
  }
  fuzz.recno = fuzz.count > 0 ? 1 : 0;
  const std::vector<std::string> findings =
      ndx::VerifyIndexFile("FUZZ.IND", fuzz.count, [&](std::int32_t r) { return fuzz.KeyOf(r); });
  if (findings.empty()) {
    InstallTableHooks(fuzz);
    ndx::StartIndexEngine();
    CheckUsable(fuzz);
    ndx::CloseAreaIndexes(1);
  }
  // The index engine's exit handler, so that none pile up between runs.
  support::RunExitHandlers();
  table::EngineHooks = table::EngineHookTable{};
  if (memory.heap().Used() != 0) std::abort();
  return 0;
}
