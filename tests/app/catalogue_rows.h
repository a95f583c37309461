// Catalogues for the command tests: records appended through the engine
// from a table of field values, each with its note, some marked deleted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/catalogue_record.h"
#include "platform/cp437.h"
#include "table/engine_hooks.h"
#include "table/navigation.h"
#include "table/record_changes.h"

namespace app_test {

struct Row {
  const char* nr;
  const char* datum;
  const char* motiv;
  const char* ort;
  const char* format;
  bool deleted = false;
  const char* note = nullptr;  // none
};

// Appends the rows (UTF-8 texts) to the open catalogue, in order.
inline void AppendRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    app::Record = app::CatalogueRecord{};
    app::Record.NR.assign(platform::Utf8ToCp437(row.nr));
    app::Record.DATUM.assign(platform::Utf8ToCp437(row.datum));
    app::Record.MOTIV.assign(platform::Utf8ToCp437(row.motiv));
    app::Record.ORT.assign(platform::Utf8ToCp437(row.ort));
    app::Record.FORMAT.assign(platform::Utf8ToCp437(row.format));
    if (row.note != nullptr) {
      const std::int32_t block = table::EngineHooks.MemoWriteText(platform::Utf8ToCp437(row.note));
      for (int i = 0; i < 4; ++i) {
        app::Record.NOTIZ[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(block >> (8 * i));
      }
    }
    table::Append();
    if (row.deleted) table::DeleteRec();
  }
}

// The note a memo file holds at a block: its bytes up to the end marker.
inline std::string NoteAt(const std::string& dbt, long block) {
  const std::size_t at = static_cast<std::size_t>(block) * 512;
  if (block <= 0 || at >= dbt.size()) return {};
  return dbt.substr(at, dbt.find('\x1A', at) - at);
}

}  // namespace app_test
