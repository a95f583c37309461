// Any bytes as a CSV file for `kambri-tool import`. The reader must split
// them into records or malformed lines, and a record written out again
// must read back as the same fields; every value a field accepts is stored
// in exactly the field's length, and a number accepted without asterisks.
// The import into a table of every field type (a memo file included) must
// end with an exit code, never a crash; what it appended must export
// without an error, and importing that export into an empty copy of the
// table must accept every row and store records that export the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/dbf.h"
#include "tools/csv.h"
#include "tools/csv_export.h"
#include "tools/csv_import.h"

namespace {

const std::vector<table::FieldDesc> kFields = {
    {"NAME", 'C', 12, 0, 0},  {"VOM", 'D', 8, 0, 0},    {"FARBE", 'L', 1, 0, 0},
    {"PREIS", 'N', 8, 2, 0},  {"ANZAHL", 'N', 5, 0, 0}, {"KLEIN", 'N', 3, 1, 0},
    {"NOTIZ", 'M', 10, 0, 0},
};

void CheckReader(const std::string& bytes) {
  std::istringstream in(bytes);
  tools::CsvReader reader(in);
  std::vector<std::string> fields;
  std::string stored, problem;
  // Each record takes at least one byte, so the reading ends.
  for (std::size_t records = 0; records <= bytes.size(); ++records) {
    const auto status = reader.Next(fields);
    if (status == tools::CsvReader::Status::kEnd) return;
    if (status == tools::CsvReader::Status::kMalformed) {
      if (reader.Error().empty()) std::abort();
      continue;
    }
    // A single empty field is an empty line, which carries no record.
    if (fields.size() != 1 || !fields[0].empty()) {
      std::istringstream again(tools::CsvRecord(fields));
      tools::CsvReader second(again);
      std::vector<std::string> read;
      if (second.Next(read) != tools::CsvReader::Status::kRecord || read != fields) std::abort();
    }
    for (const std::string& value : fields) {
      for (const table::FieldDesc& field : kFields) {
        if (!tools::StoredFromCsv(field, value, stored, problem)) continue;
        if (stored.size() != field.Length) std::abort();
        if (field.Type == 'N' && stored.find('*') != std::string::npos) std::abort();
      }
    }
  }
  std::abort();
}

void Create(const std::string& name) {
  table::WorkArea area;
  table::CreateDbf(area, name, kFields);
  if (support::ErrorResult != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckReader(bytes);

  platform::MemoryPlatform memory;
  platform::ScopedPlatform installed(memory);
  support::StartErrorServices();
  support::DisableErrorHalt();
  Create("FUZZ");
  Create("COPY");
  std::ostringstream messages;
  std::istringstream csv(bytes);
  const int imported = tools::ImportTable("FUZZ", csv, messages);
  if (imported < 0 || imported > 2) std::abort();

  std::ostringstream exported;
  if (tools::ExportTable("FUZZ", {}, exported, messages) != 0) std::abort();
  std::istringstream again(exported.str());
  if (tools::ImportTable("COPY", again, messages) != 0) std::abort();
  std::ostringstream copied;
  if (tools::ExportTable("COPY", {}, copied, messages) != 0 || copied.str() != exported.str()) {
    std::abort();
  }
  support::RunExitHandlers();
  support::FourDigitYears = false;
  if (memory.heap().Used() != 0) std::abort();
  return 0;
}
