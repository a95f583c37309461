// Any bytes as a table file: opening must either refuse them with an error
// or yield a descriptor whose fields lie inside the record image, and
// closing after an append must not fail on the memory file system.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/memory_platform.h"
#include "support/errors.h"
#include "table/table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::MemoryPlatform memory;
  platform::ScopedPlatform installed(memory);
  support::DisableErrorHalt();
  support::ErrorResult = 0;
  memory.memory_files().Put("FUZZ.DBF", std::string(reinterpret_cast<const char*>(data), size));

  table::WorkArea area;
  area.FileName = "FUZZ";
  table::OpenDbf(area);
  if (support::ErrorResult != 0) {
    if (area.State != table::TableState::kClosed || memory.heap().Used() != 0) std::abort();
    return 0;
  }
  if (area.RecordBuffer.size() != area.RecordLength || area.Fields.size() != area.FieldCount) {
    std::abort();
  }
  for (const table::FieldDesc& field : area.Fields) {
    if (field.Offset < 1 || field.Offset + field.Length > area.RecordLength) std::abort();
  }
  area.State = table::TableState::kAppended;
  table::CloseDbf(area);
  if (support::ErrorResult != 0 || memory.heap().Used() != 0) std::abort();
  return 0;
}
